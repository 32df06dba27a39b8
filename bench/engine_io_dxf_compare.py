#!/usr/bin/env python3
"""Side by side: our DXF reader against ezdxf's readfile on the same generated drawing.

Generates (once) a DXF of 2 000 plates with engine_io_gen_dxf.py, runs the Google Benchmark
program engine_io_dxf_bench on it, times ezdxf.readfile on it with Debian's Python, and prints
both times, our parse rate and the ratio. Goals: at least 20 times faster than ezdxf and at
least 100 MB/s.

    bench/engine_io_dxf_compare.py [--bench PATH] [--plates N] [--dxf PATH]
"""
import argparse
import glob
import json
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
DEBIAN_PYTHON = "/usr/bin/python3"  # the interpreter that has python3-ezdxf


def find_bench():
    for pattern in ("build/default/bench/engine_io_dxf_bench", "build/*/bench/engine_io_dxf_bench"):
        found = sorted(glob.glob(os.path.join(ROOT, pattern)), key=os.path.getmtime, reverse=True)
        if found:
            return found[0]
    return None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bench", default=find_bench())
    ap.add_argument("--plates", type=int, default=2000)
    ap.add_argument("--dxf", default=None)
    args = ap.parse_args()
    if not args.bench or not os.path.exists(args.bench):
        sys.exit("engine_io_dxf_bench not found: build it (cmake --build --preset default) or pass --bench")

    dxf = args.dxf or os.path.join(tempfile.gettempdir(), "zelvart-bench-plates-%d.dxf" % args.plates)
    if not os.path.exists(dxf):
        subprocess.check_call([DEBIAN_PYTHON, os.path.join(HERE, "engine_io_gen_dxf.py"), dxf, str(args.plates)])
    size = os.path.getsize(dxf)
    with open(dxf, "rb") as f:
        entities = f.read().count(b"\n  0\n")

    env = dict(os.environ, ZELVART_BENCH_DXF=dxf)
    out = subprocess.check_output([args.bench, "--benchmark_format=json"], env=env)
    results = {b["name"].split("/")[0]: b for b in json.loads(out)["benchmarks"]}
    ours_parse = results["BM_ParseDxf"]["real_time"] / 1000.0  # ms -> s
    ours_import = results["BM_ImportDxf"]["real_time"] / 1000.0
    elements = int(results["BM_ParseDxf"].get("elements", 0))

    timing = subprocess.check_output([DEBIAN_PYTHON, "-c", """
import sys, time, ezdxf
start = time.perf_counter()
doc = ezdxf.readfile(sys.argv[1])
elapsed = time.perf_counter() - start
print(elapsed, len(doc.modelspace()))
""", dxf]).decode().split()
    ezdxf_time, ezdxf_entities = float(timing[0]), int(timing[1])

    mb = size / 1e6
    print("DXF file: %s, %.1f MB, %d entities (%d in model space for ezdxf)" % (dxf, mb, entities, ezdxf_entities))
    print("ours, parse only:         %8.3f s  %7.1f MB/s  -> %d elements" % (ours_parse, mb / ours_parse, elements))
    print("ours, parse + drawing:    %8.3f s  %7.1f MB/s" % (ours_import, mb / ours_import))
    print("ezdxf readfile:           %8.3f s  %7.1f MB/s" % (ezdxf_time, mb / ezdxf_time))
    print("ratio ezdxf / ours:       %8.1fx (parse), %.1fx (parse + drawing)" % (ezdxf_time / ours_parse, ezdxf_time / ours_import))


if __name__ == "__main__":
    main()
