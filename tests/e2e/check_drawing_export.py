#!/usr/bin/python3
"""Checks the DXF file the drawing export dialog wrote against the drawing it came from.

check_drawing_export.py SOURCE.dxf EXPORTED.dxf

SOURCE is the drawing as opened (before the order sheet was drawn into it). Checks: EXPORTED
loads in ezdxf; every layer of SOURCE is there with its colour; every entity of SOURCE is there
with its type, layer and colour (the sheet only adds); the sheet's output block group "Action,n"
and print area group "PArea,n ..." are there, the first holding entities, the second only its
points. Prints a summary line; exit 1 on a mismatch.
"""
import sys
from collections import Counter

import ezdxf


def fail(why):
    print("check_drawing_export: " + why, file=sys.stderr)
    sys.exit(1)


def entities(doc):
    return Counter(
        (e.dxftype(), e.dxf.layer, e.dxf.get("color", 256)) for e in doc.modelspace()
    )


def main(source_path, exported_path):
    source = ezdxf.readfile(source_path)
    exported = ezdxf.readfile(exported_path)

    layers = {layer.dxf.name: layer.dxf.color for layer in exported.layers}
    for layer in source.layers:
        name = layer.dxf.name
        if layers.get(name) != layer.dxf.color:
            fail("layer %s: colour %s, expected %s" % (name, layers.get(name), layer.dxf.color))

    missing = entities(source) - entities(exported)
    if missing:
        fail("entities of the drawing missing from the export: %s" % dict(missing))

    groups = dict(exported.groups)
    actions = [n for n in groups if n.startswith("Action,")]
    areas = [n for n in groups if n.startswith("PArea,")]
    if len(actions) != 1 or len(areas) != 1:
        fail("groups %s: expected one Action and one PArea" % list(groups))
    if len(groups[actions[0]]) == 0:
        fail("the output block group %s is empty" % actions[0])
    area = list(groups[areas[0]])
    if not area or any(e.dxftype() != "POINT" for e in area):
        fail("the print area group %s holds %s" % (areas[0], [str(e) for e in area]))

    print(
        "drawing export: %d layers, %d entities (%d from the drawing), groups %s"
        % (len(layers), len(exported.modelspace()), sum(entities(source).values()), list(groups))
    )


if __name__ == "__main__":
    main(*sys.argv[1:])
