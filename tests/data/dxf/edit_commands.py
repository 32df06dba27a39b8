#!/usr/bin/python3
"""Writes edit_commands.dxf, the drawing the edit-command runs work on.

Lines (one red), arcs turning both ways, a full circle, a full ellipse and an elliptic arc,
free curves of degree 2 and 3 and a closed one, and texts (one red, one of height 0).
Run: python3 edit_commands.py  (needs python3-ezdxf)
"""
import math
import os

import ezdxf

doc = ezdxf.new("R2010")
msp = doc.modelspace()
msp.add_line((0, 0), (100, 0), dxfattribs={"color": 1})                 # 1 red line
msp.add_line((0, 50), (100, 50), dxfattribs={"color": 7})               # 2 line to copy
msp.add_arc((200, 0), 50, 0, 90, dxfattribs={"color": 3})               # 3 arc, counter-clockwise
msp.add_arc((200, -150), 40, 0, 90,                                      # 4 arc, clockwise in plan
            dxfattribs={"color": 3, "extrusion": (0, 0, -1)})
msp.add_circle((350, 0), 30, dxfattribs={"color": 4})                   # 5 full circle
msp.add_ellipse((0, 200), major_axis=(60, 0), ratio=0.5,                # 6 full ellipse
                dxfattribs={"color": 5, "linetype": "DASHED"})
msp.add_ellipse((200, 200), major_axis=(50, 0), ratio=0.6,              # 7 elliptic arc
                start_param=0, end_param=math.pi, dxfattribs={"color": 5})
msp.add_open_spline([(300, 150), (330, 220), (360, 150), (390, 220)],   # 8 degree 2
                    degree=2, dxfattribs={"color": 6})
msp.add_open_spline([(300, 300), (330, 360), (370, 280), (400, 340), (430, 300)],
                    degree=3, dxfattribs={"color": 6})                   # 9 degree 3
closed = msp.add_spline(dxfattribs={"color": 6})                         # 10 closed
closed.set_closed([(0, 350, 0), (50, 400, 0), (100, 350, 0), (50, 300, 0)])
msp.add_line((300, 100), (400, 200), dxfattribs={"color": 7})           # 11 line at 45 degrees
msp.add_text("工事A", height=10, dxfattribs={"color": 7}).set_placement((0, -60))    # 12
msp.add_text("SS400", height=10, dxfattribs={"color": 1}).set_placement((150, -60))  # 13 red
msp.add_text("PL12", height=0, dxfattribs={"color": 7}).set_placement((300, -60))    # 14 h 0

doc.header["$INSUNITS"] = 4
doc.saveas(os.path.join(os.path.dirname(os.path.abspath(__file__)), "edit_commands.dxf"))
