"""Reads a drawing with ezdxf and collects its TEXT, LINE and LWPOLYLINE
entities; prints the seconds it took and what it found."""
import sys
import time

import ezdxf

start = time.perf_counter()
doc = ezdxf.readfile(sys.argv[1])
msp = doc.modelspace()
texts = msp.query("TEXT")
lines = msp.query("LINE LWPOLYLINE")
print(f"{time.perf_counter() - start:.3f} {len(texts)} {len(lines)}")
