#!/usr/bin/env bash
# The compiler launcher of every build (CMAKE_CXX_COMPILER_LAUNCHER): runs the compiler
# through ccache, set up so that another checkout on this machine, a clean clone
# included, reuses the objects compiled here (those clang compiles against precompiled
# headers only at the same path: docs/ARCHITECTURE.md, "Configurations"):
# - the checkout is the base folder: paths inside it are hashed relative to the build
#   folder, so they are the same in every checkout;
# - the build folder's own path stays out of the hash of objects with debug information
#   (which then names the folder that compiled them first);
# - objects are looked up by the compiler's dependency file, without a run of the
#   preprocessor first, and the hashes of included files are kept by their inode, so a
#   precompiled header (up to 200 MB) is hashed once, not once for every object using it;
# - precompiled headers are cached and used: ccache cannot see the macros and times a
#   header was compiled with, and takes headers made moments before (the build makes
#   its precompiled headers right before the objects that use them).
# Where the cache is and how large it grows stay the machine's (CCACHE_DIR, ccache.conf).
CCACHE_BASEDIR=$(cd "$(dirname "$0")/.." && pwd)
export CCACHE_BASEDIR
export CCACHE_NOHASHDIR=1
export CCACHE_DEPEND=1
export CCACHE_INODECACHE=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
exec ccache "$@"
