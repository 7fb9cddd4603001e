"""Writes the drawings of the end-to-end cases in this folder (run from anywhere).

The expected outputs beside them are checked by hand, not generated."""
import os
root = os.path.dirname(os.path.abspath(__file__))

class Dxf:
    def __init__(self): self.out=[]
    def p(self,c,v): self.out.append(f"{c}\n{v}\n")
    def text(self,x,y,h,s,layer="BOM",align=None,h_align=0):
        self.p(0,"TEXT");self.p(8,layer);self.p(10,f"{x:g}");self.p(20,f"{y:g}");self.p(40,f"{h:g}");self.p(1,s)
        if h_align: self.p(72,str(h_align));self.p(11,f"{align[0]:g}");self.p(21,f"{align[1]:g}")
    def line(self,x1,y1,x2,y2,bad=False):
        self.p(0,"LINE");self.p(8,"BOM");self.p(10,"abc" if bad else f"{x1:g}");self.p(20,f"{y1:g}");self.p(11,f"{x2:g}");self.p(21,f"{y2:g}")
    def bytes(self, enc="utf-8"): return "".join(self.out).encode(enc)

COLS=[(0,20,"品番"),(20,80,"品名"),(80,110,"材質"),(110,125,"数量"),(125,175,"備考")]
ROWS=[["1","ベースプレート","SS400","1",""],["2",["六角ボルト","M8×20"],"SCM435","4","黒染"],["3","平座金","SUS304","4",""]]

def table(d, x0=0.0, top=100.0, rh=10.0, h=3.5, hrules=True, vrules=True, first_bad=False, xf=lambda x,y:(x,y), centred=False):
    n=len(ROWS)+1
    if hrules:
        for i in range(n+1):
            a=xf(x0,top-i*rh); b=xf(x0+175,top-i*rh); d.line(*a,*b,bad=first_bad and i==0)
    if vrules:
        for x,_,_ in COLS+[(175,0,0)]:
            a=xf(x0+x,top); b=xf(x0+x,top-n*rh); d.line(*a,*b)
    def put(ci,ri,s,sub=0,lines=1):
        l,r,_=COLS[ci]
        bottom=top-rh*(ri+1)
        yb = bottom+(rh-h)/2 if lines==1 else bottom+rh*(0.56 if sub==0 else 0.12)
        if ri==0 or ci in (0,3) or centred:   # headings, part numbers and quantities are centred
            cx=x0+(l+r)/2; x,y=xf(cx-len(s)*h*0.4,yb); ax,ay=xf(cx,yb)
            d.text(x,y,h,s,h_align=1,align=(ax,ay))
        else:
            x,y=xf(x0+l+1.5,yb); d.text(x,y,h,s)
    for ci,(_,_,name) in enumerate(COLS): put(ci,0,name)
    for ri,row in enumerate(ROWS):
        for ci,s in enumerate(row):
            if isinstance(s,list):
                for k,part in enumerate(s): put(ci,ri+1,part,k,len(s))
            elif s: put(ci,ri+1,s)

def drawing(body, blocks=None):
    d=Dxf()
    if blocks: d.p(0,"SECTION");d.p(2,"BLOCKS");blocks(d);d.p(0,"ENDSEC")
    d.p(0,"SECTION");d.p(2,"ENTITIES");body(d);d.p(0,"ENDSEC");d.p(0,"EOF")
    return d

def save(case, name, d, enc="utf-8"):
    os.makedirs(f"{root}/{case}", exist_ok=True)
    open(f"{root}/{case}/{name}","wb").write(d.bytes(enc))

def notes(d):  # a note above the table and a title text below it, which are not rows
    d.text(0,130,5,"組立図"); d.text(0,40,3.5,"注記: 指示なき角はC0.5")

save("full_grid","TS-1001A_frame.dxf",drawing(lambda d:(notes(d),table(d))))
save("column_rules_only","column_rules.dxf",drawing(lambda d:(notes(d),table(d,hrules=False))))
save("no_rule_lines","plain_text_table.dxf",drawing(lambda d:(notes(d),table(d,hrules=False,vrules=False,centred=True))))
save("bad_line_value","TS-77_bad_line.dxf",drawing(lambda d:(notes(d),table(d,first_bad=True,centred=True))))
save("shift_jis","sjis_parts.dxf",drawing(lambda d:table(d)),enc="cp932")
save("no_header","no_header.dxf",drawing(lambda d:(d.text(0,0,3.5,"組立図"),d.text(0,-10,3.5,"SCALE 1:2"),d.line(0,0,10,10))))
# The table drawn in a block turned by -90 degrees at half size, inserted with rotation 90 and scale 2.
def rot_blocks(d):
    d.p(0,"BLOCK");d.p(2,"BOM_TABLE");d.p(10,"0");d.p(20,"0")
    # block coordinates: (x, y) of the upright table becomes (y/2, -x/2)
    table(d, xf=lambda x,y:(y/2,-x/2), h=1.75)
    d.p(0,"ENDBLK")
save("rotated_block","rotated_block.dxf",drawing(lambda d:(d.p(0,"INSERT"),d.p(2,"BOM_TABLE"),d.p(10,"500"),d.p(20,"300"),d.p(41,"2"),d.p(42,"2"),d.p(50,"90")),blocks=rot_blocks))
# A header row with nothing under it but a title far below.
save("header_without_rows","empty_list.dxf",drawing(lambda d:(d.text(0,100,3.5,"品番"),d.text(40,100,3.5,"品名"),d.text(80,100,3.5,"数量"),d.text(0,-200,5,"1 表題欄 A"))))
