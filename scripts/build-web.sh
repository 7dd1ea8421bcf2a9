#!/usr/bin/env bash
# Builds the game for browsers (WebAssembly) into build/web/index.html and its files.
# Debian's emscripten compiles; SDL2, SDL2_mixer, Bullet and Dear ImGui are built once
# from Debian's own source packages into a cache folder outside the tree and reused:
#   ${SKY_WEB_CACHE:-~/.cache/skyhop-web}/prefix   (delete it to build them again)
# Recast/Detour is compiled from SKY_RECAST_SOURCE_DIR (../shared/deps/recastnavigation
# beside this tree by default; the variable in the environment overrides it).
#   bash scripts/build-web.sh            # then: bash scripts/serve-web.sh
#   bash scripts/build-web.sh --deps     # only the dependency cache
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
CACHE=${SKY_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/skyhop-web}
PREFIX=$CACHE/prefix
JOBS=${JOBS:-$(nproc)}
log() { echo "build-web: $*"; }

# --- the toolchain and the header-only libraries, from the package archive
PACKAGES=(emscripten dpkg-dev cmake ninja-build fonts-dejavu-core libglm-dev nlohmann-json3-dev libstb-dev)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  log "installing ${missing[*]}"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

# --- dependency sources: `apt-get source` against a private list of deb-src lines for the
# same archive the system uses, so nothing in /etc changes and no root is needed.
APT_DIR=$CACHE/apt
APT=(apt-get -q -o "Dir::Etc::SourceList=$APT_DIR/sources.list" -o Dir::Etc::SourceParts=/nonexistent
     -o "Dir::State::Lists=$APT_DIR/lists" -o "Dir::Cache=$APT_DIR/cache" -o Debug::NoLocking=1)
archive_uris() {
  # Every "deb" address of the system's sources (one-line and deb822 styles), with its suites.
  { cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null || true; } |
    awk '$1 == "deb" { i = 2; if ($2 ~ /^\[/) { while ($i !~ /\]$/) i++; i++ } print $i, $(i + 1) }'
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk 'BEGIN { RS = ""; FS = "\n" }
         { uris = ""; suites = ""; types = ""
           for (k = 1; k <= NF; k++) {
             if ($k ~ /^Types:/) types = $k; if ($k ~ /^URIs:/) uris = $k; if ($k ~ /^Suites:/) suites = $k }
           if (types !~ /deb( |$)/) next
           sub(/^URIs: */, "", uris); sub(/^Suites: */, "", suites)
           n = split(uris, u, " "); m = split(suites, s, " ")
           for (a = 1; a <= n; a++) for (b = 1; b <= m; b++) print u[a], s[b] }' "$f"
  done
}
fetch_sources() {
  mkdir -p "$APT_DIR/lists/partial" "$APT_DIR/cache/archives/partial" "$CACHE/src"
  if [ ! -s "$APT_DIR/sources.list" ]; then
    # Debian's own archive only: third-party repositories carry no source of these packages.
    archive_uris | grep -E '^https?://[^ ]*debian[^ ]* ' | sort -u |
      while read -r uri suite; do echo "deb-src $uri $suite main"; done >"$APT_DIR/sources.list"
    [ -s "$APT_DIR/sources.list" ] || { echo "build-web: no Debian archive in /etc/apt/sources*" >&2; exit 1; }
  fi
  "${APT[@]}" update >/dev/null
  (cd "$CACHE/src" && "${APT[@]}" source --download-only "$@" >/dev/null 2>&1) ||
    (cd "$CACHE/src" && "${APT[@]}" source --download-only "$@")
}
SOURCE_PACKAGES=(libsdl2 libsdl2-mixer bullet imgui)
# Downloads the source packages that are not in the cache yet, in one go.
fetch_missing_sources() {
  local want=()
  for pkg in "${SOURCE_PACKAGES[@]}"; do
    ls "$CACHE/src/${pkg}_"*.dsc >/dev/null 2>&1 || want+=("$pkg")
  done
  [ ${#want[@]} -eq 0 ] || fetch_sources "${want[@]}"
}
# The unpacked tree of a source package (Debian's patches applied).
source_dir() {
  local pkg=$1 dsc
  dsc=$(ls -t "$CACHE/src/${pkg}_"*.dsc | head -1)
  local version=${dsc##*/${pkg}_}
  version=${version%.dsc}
  local dir=$CACHE/src/$pkg-$version
  if [ ! -d "$dir" ]; then
    dpkg-source --no-check -x "$dsc" "$dir.tmp" >/dev/null
    mv "$dir.tmp" "$dir"
  fi
  echo "$dir"
}
stamp() { echo "$PREFIX/.built-$1"; }

mkdir -p "$PREFIX/include" "$PREFIX/lib" "$CACHE/build"
# emscripten's JavaScript tools need acorn, which Debian installs for its own node only.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
EMFLAGS="-O2 -fexceptions"

# SDL ships its configuration for emscripten (SDL_config_emscripten.h): its sources are
# compiled straight, as emscripten's own port does, which skips a configure step that
# takes minutes when every check runs through emcc.
SDL2_DIRS=(. atomic audio audio/disk audio/dummy audio/emscripten cpuinfo dynapi events file filesystem/emscripten
           haptic haptic/dummy joystick joystick/emscripten joystick/virtual libm loadso/dlopen locale
           locale/emscripten main/dummy misc misc/emscripten power power/emscripten render render/opengles2
           render/software sensor sensor/dummy stdlib thread thread/generic timer timer/unix video video/dummy
           video/emscripten video/yuv2rgb)
build_sdl2() {
  local src; src=$(source_dir libsdl2)
  [ -f "$(stamp "${src##*/}")" ] && return
  log "building ${src##*/}"
  local out=$CACHE/build/sdl2
  rm -rf "$out" && mkdir -p "$out"
  local files=()
  for d in "${SDL2_DIRS[@]}"; do files+=("$src"/src/"$d"/*.c); done
  printf '%s\n' "${files[@]}" |
    xargs -P "$JOBS" -I{} sh -c 'o="$1/$(echo "$2" | md5sum | cut -c1-12).o"; emcc $3 -w -I"$4/include" -c "$2" -o "$o"' \
      _ "$out" {} "$EMFLAGS" "$src"
  rm -f "$PREFIX/lib/libSDL2.a"
  emar rcs "$PREFIX/lib/libSDL2.a" "$out"/*.o
  rm -rf "$PREFIX/include/SDL2" && mkdir -p "$PREFIX/include/SDL2"
  cp "$src"/include/*.h "$PREFIX/include/SDL2/"
  touch "$(stamp "${src##*/}")"
}

# The same for the mixer, with WAV as its one format: the game synthesises its sounds.
build_sdl2_mixer() {
  local src; src=$(source_dir libsdl2-mixer)
  [ -f "$(stamp "${src##*/}")" ] && return
  log "building ${src##*/}"
  local out=$CACHE/build/sdl2-mixer
  rm -rf "$out" && mkdir -p "$out"
  printf '%s\n' "$src"/src/*.c "$src"/src/codecs/*.c |
    xargs -P "$JOBS" -I{} sh -c 'o="$1/$(basename "$2" .c).o"; emcc $3 -w -DMUSIC_WAV -I"$4/include" -I"$4/src" \
      -I"$4/src/codecs" -I"$5/include/SDL2" -c "$2" -o "$o"' _ "$out" {} "$EMFLAGS" "$src" "$PREFIX"
  rm -f "$PREFIX/lib/libSDL2_mixer.a"
  emar rcs "$PREFIX/lib/libSDL2_mixer.a" "$out"/*.o
  cp "$src"/include/SDL_mixer.h "$PREFIX/include/SDL2/"
  touch "$(stamp "${src##*/}")"
}

build_bullet() {
  local src; src=$(source_dir bullet)
  [ -f "$(stamp "${src##*/}")" ] && return
  log "building ${src##*/}"
  rm -rf "$CACHE/build/bullet"
  emcmake cmake -S "$src" -B "$CACHE/build/bullet" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS="$EMFLAGS" -DBUILD_SHARED_LIBS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF \
    -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF >/dev/null
  # Only the three libraries the game links.
  cmake --build "$CACHE/build/bullet" -j "$JOBS" --target BulletDynamics BulletCollision LinearMath >/dev/null
  find "$CACHE/build/bullet" -name 'libBulletDynamics.a' -o -name 'libBulletCollision.a' -o -name 'libLinearMath.a' |
    xargs -I{} cp {} "$PREFIX/lib/"
  mkdir -p "$PREFIX/include/bullet"
  (cd "$src/src" && find . -name '*.h' -print0 | xargs -0 cp --parents -t "$PREFIX/include/bullet")
  touch "$(stamp "${src##*/}")"
}

build_imgui() {
  local src; src=$(source_dir imgui)
  [ -f "$(stamp "${src##*/}")" ] && return
  log "building ${src##*/}"
  local out=$CACHE/build/imgui
  rm -rf "$out" && mkdir -p "$out" "$PREFIX/include/imgui/backends"
  local files=(imgui.cpp imgui_draw.cpp imgui_tables.cpp imgui_widgets.cpp backends/imgui_impl_sdl.cpp
               backends/imgui_impl_opengl3.cpp)
  local pids=() objs=()
  for f in "${files[@]}"; do
    local o; o=$out/$(basename "$f" .cpp).o
    objs+=("$o")
    # WebGL2 is OpenGL ES 3.0.
    em++ $EMFLAGS -DIMGUI_IMPL_OPENGL_ES3 -I"$src" -I"$PREFIX/include/SDL2" -c "$src/$f" -o "$o" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid"; done
  emar rcs "$PREFIX/lib/libimgui.a" "${objs[@]}"
  cp "$src"/imgui.h "$src"/imconfig.h "$src"/imgui_internal.h "$src"/imstb_*.h "$PREFIX/include/imgui/"
  cp "$src"/backends/imgui_impl_sdl.h "$src"/backends/imgui_impl_opengl3.h "$PREFIX/include/imgui/backends/"
  touch "$(stamp "${src##*/}")"
}

# Header-only libraries: the archive's packages, copied beside the others so the
# cross build never looks into the host's /usr/include.
copy_headers() {
  [ -f "$(stamp headers)" ] && return
  cp -r /usr/include/nlohmann /usr/include/glm /usr/include/stb "$PREFIX/include/"
  mkdir -p "$PREFIX/share/fonts"
  cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf \
    "$PREFIX/share/fonts/"
  touch "$(stamp headers)"
}

start=$(date +%s)
fetch_missing_sources
copy_headers
build_sdl2
build_sdl2_mixer
build_bullet
build_imgui
log "dependencies ready in $PREFIX ($(( $(date +%s) - start )) s)"
[ "${1:-}" = "--deps" ] && exit 0

# SKY_RECAST_SOURCE_DIR in the environment points the build at Recast's sources elsewhere.
cmake --preset web -DSKY_WEB_PREFIX="$PREFIX" ${SKY_RECAST_SOURCE_DIR:+-DSKY_RECAST_SOURCE_DIR="$SKY_RECAST_SOURCE_DIR"} >/dev/null
cmake --build --preset web -j "$JOBS"
log "build/web/index.html is ready ($(( $(date +%s) - start )) s); serve it with: bash scripts/serve-web.sh"
