#!/usr/bin/env python3
"""Writes a realistic ASCII DXF (R2000, ANSI_932) of steel plates for the reader benchmarks.

Each plate has a closed outline (LWPOLYLINE with rounded corners, every tenth an old-style
POLYLINE), bolt holes (CIRCLE), bevel and marking lines (LINE), arcs, a few texts in Japanese,
one MTEXT note and bolt-group block references (INSERT). 2 000 plates make about 200 000
entities.

    engine_io_gen_dxf.py OUT.dxf [PLATES]
"""
import math
import random
import sys


def main():
    out_path = sys.argv[1]
    plates = int(sys.argv[2]) if len(sys.argv) > 2 else 2000
    rnd = random.Random(20261212)
    lines = []
    handle = [0x100]

    def put(code, value):
        lines.append("%3d" % code)
        lines.append(value)

    def num(v):
        return repr(round(v, 6))

    def entity(kind, layer, colour=None, subclass=None):
        put(0, kind)
        put(5, "%X" % handle[0])
        handle[0] += 1
        put(330, "1F")
        put(100, "AcDbEntity")
        put(8, layer)
        if colour is not None:
            put(62, str(colour))
        if subclass:
            put(100, subclass)

    def text_bytes(s):
        return s.encode("cp932").decode("latin-1")  # written back as the same bytes

    put(0, "SECTION"); put(2, "HEADER")
    put(9, "$ACADVER"); put(1, "AC1015")
    put(9, "$DWGCODEPAGE"); put(3, "ANSI_932")
    put(9, "$INSUNITS"); put(70, "4")
    put(9, "$HANDSEED"); put(5, "FFFFFF")
    put(0, "ENDSEC")

    put(0, "SECTION"); put(2, "TABLES")
    put(0, "TABLE"); put(2, "LAYER"); put(5, "2"); put(100, "AcDbSymbolTable"); put(70, "5")
    for i, (name, colour, ltype) in enumerate([("0", 7, "CONTINUOUS"), ("OUTLINE", 7, "CONTINUOUS"),
                                               ("HOLES", 3, "CONTINUOUS"), ("MARK", 1, "DASHED"),
                                               ("TEXT", 2, "CONTINUOUS")]):
        put(0, "LAYER"); put(5, "%X" % (0x10 + i)); put(330, "2")
        put(100, "AcDbSymbolTableRecord"); put(100, "AcDbLayerTableRecord")
        put(2, name); put(70, "0"); put(62, str(colour)); put(6, ltype)
    put(0, "ENDTAB")
    put(0, "TABLE"); put(2, "STYLE"); put(5, "3"); put(100, "AcDbSymbolTable"); put(70, "1")
    put(0, "STYLE"); put(5, "30"); put(330, "3"); put(100, "AcDbSymbolTableRecord")
    put(100, "AcDbTextStyleTableRecord"); put(2, "Standard"); put(70, "0"); put(40, "0.0")
    put(41, "1.0"); put(3, "txt")
    put(0, "ENDTAB")
    put(0, "ENDSEC")

    put(0, "SECTION"); put(2, "BLOCKS")
    for name, pitch in (("BOLT4", 60.0), ("BOLT6", 75.0)):
        put(0, "BLOCK"); put(5, "%X" % handle[0]); handle[0] += 1; put(330, "1F")
        put(100, "AcDbEntity"); put(8, "0"); put(100, "AcDbBlockBegin"); put(2, name)
        put(70, "0"); put(10, "0.0"); put(20, "0.0"); put(30, "0.0"); put(3, name)
        count = 4 if name == "BOLT4" else 6
        for k in range(count):
            x, y = (k % 2) * pitch, (k // 2) * pitch
            entity("CIRCLE", "0", 0, "AcDbCircle")
            put(10, num(x)); put(20, num(y)); put(30, "0.0"); put(40, "11.0")
            entity("LINE", "0", 0, "AcDbLine")
            put(10, num(x - 15)); put(20, num(y)); put(30, "0.0")
            put(11, num(x + 15)); put(21, num(y)); put(31, "0.0")
        put(0, "ENDBLK"); put(5, "%X" % handle[0]); handle[0] += 1; put(330, "1F")
        put(100, "AcDbEntity"); put(8, "0"); put(100, "AcDbBlockEnd")
    put(0, "ENDSEC")

    put(0, "SECTION"); put(2, "ENTITIES")
    names = ["ベースプレート", "ガセット", "スチフナ", "リブ", "フランジ"]
    materials = ["SS400", "SN490B", "SM490A"]
    for p in range(plates):
        ox = (p % 50) * 1500.0
        oy = (p // 50) * 1200.0
        w = rnd.uniform(300, 1200)
        h = rnd.uniform(200, 900)
        r = rnd.uniform(10, 40)
        # Outline with rounded corners: bulge tan(90 deg / 4) on each corner arc.
        b = math.tan(math.pi / 8)
        pts = [(ox + r, oy, 0), (ox + w - r, oy, b), (ox + w, oy + r, 0), (ox + w, oy + h - r, b),
               (ox + w - r, oy + h, 0), (ox + r, oy + h, b), (ox, oy + h - r, 0), (ox, oy + r, b)]
        if p % 10 == 0:
            entity("POLYLINE", "OUTLINE", None, "AcDb2dPolyline")
            put(66, "1"); put(10, "0.0"); put(20, "0.0"); put(30, "0.0"); put(70, "1")
            for x, y, bulge in pts:
                entity("VERTEX", "OUTLINE", None, "AcDbVertex")
                put(100, "AcDb2dVertex"); put(10, num(x)); put(20, num(y)); put(30, "0.0")
                if bulge:
                    put(42, num(bulge))
            entity("SEQEND", "OUTLINE")
        else:
            entity("LWPOLYLINE", "OUTLINE", None, "AcDbPolyline")
            put(90, str(len(pts))); put(70, "1"); put(43, "0.0")
            for x, y, bulge in pts:
                put(10, num(x)); put(20, num(y))
                if bulge:
                    put(42, num(bulge))
        for k in range(20):
            entity("CIRCLE", "HOLES", None, "AcDbCircle")
            put(10, num(ox + 40 + (k % 5) * (w - 80) / 4)); put(20, num(oy + 40 + (k // 5) * (h - 80) / 3))
            put(30, "0.0"); put(40, num(rnd.choice([8.75, 11.0, 12.5, 13.0])))
        for k in range(55):
            entity("LINE", "MARK", rnd.choice([None, 1, 5, 6]), "AcDbLine")
            x1 = ox + rnd.uniform(0, w); y1 = oy + rnd.uniform(0, h)
            put(10, num(x1)); put(20, num(y1)); put(30, "0.0")
            put(11, num(x1 + rnd.uniform(-50, 50))); put(21, num(y1 + rnd.uniform(-50, 50))); put(31, "0.0")
        for k in range(15):
            entity("ARC", "MARK", None, "AcDbCircle")
            put(10, num(ox + rnd.uniform(0, w))); put(20, num(oy + rnd.uniform(0, h))); put(30, "0.0")
            put(40, num(rnd.uniform(5, 60)))
            put(100, "AcDbArc"); a = rnd.uniform(0, 360)
            put(50, num(a)); put(51, num((a + rnd.uniform(10, 300)) % 360))
        for k, label in enumerate(["%s-%d" % (rnd.choice("ABCG"), p), "PL-%d" % rnd.choice([9, 12, 16, 22]),
                                   rnd.choice(materials), "%d枚" % rnd.randint(1, 8), rnd.choice(names)]):
            entity("TEXT", "TEXT", None, "AcDbText")
            put(10, num(ox + 20)); put(20, num(oy + h - 30 - 25 * k)); put(30, "0.0")
            put(40, "20.0"); put(1, text_bytes(label))
            if k == 4:
                put(72, "1"); put(11, num(ox + w / 2)); put(21, num(oy + h / 2)); put(31, "0.0")
            put(100, "AcDbText")
        entity("MTEXT", "TEXT", None, "AcDbMText")
        put(10, num(ox + w / 2)); put(20, num(oy - 20)); put(30, "0.0"); put(40, "12.0"); put(71, "2")
        put(1, text_bytes("{\\fMS Gothic;開先}\\P%%c22 キリ 4-φ22"))
        for k in range(3):
            entity("INSERT", "HOLES", None, "AcDbBlockReference")
            put(2, rnd.choice(["BOLT4", "BOLT6"]))
            put(10, num(ox + 100 + 200 * k)); put(20, num(oy + 100)); put(30, "0.0")
            put(50, num(rnd.choice([0, 90, 180])))
    put(0, "ENDSEC")
    put(0, "EOF")
    with open(out_path, "w", encoding="latin-1", newline="\n") as f:
        f.write("\n".join(lines))
        f.write("\n")


if __name__ == "__main__":
    main()
