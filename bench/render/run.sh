#!/bin/sh
# Rendering a 10,000-line template with a 1,000-line description; target:
# well under 100 ms per pass.
set -e
"$1/bin/render_bench" --benchmark_min_time=0.5
