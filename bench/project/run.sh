#!/bin/sh
# Save Project on the sample project (one atomic write, flushed); target:
# under 10 ms.
set -e
"$1/bin/project_bench" --benchmark_min_time=0.5
