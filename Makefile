# SPDX-License-Identifier: GPL-3.0-or-later
# Obrana: the commands.
#   make play   set up, build and start the game
#   make test   set up, build and run the whole test suite (also under ASan/UBSan)
#   make deb    build the Debian packages obrana and obrana-data from debian/ with dpkg-buildpackage
#               (build-deb/obrana_VERSION_ARCH.deb, build-deb/obrana-data_VERSION_all.deb)
#   make deb-check  build them twice and compare the bytes, lintian, install both with apt, play the
#               installed game on Xvfb, purge them and check nothing is left (as root; a few minutes)
#   make bench  frames a second of a busy late-level frame and of the level-12 boss fight, headless with rendering and texts,
#               and of the kept whole games; then the rasteriser beside SDL2's software renderer and pixman
#   make web    the game for web browsers in build-web/ (a static folder); make serve-web serves it on 127.0.0.1
#   make fuzz   runs each libFuzzer target for FUZZ_SECONDS (clang, in build-fuzz)
#   make soak   a million frames of random play from every level under the sanitizers

BUILD      ?= build
BUILD_SAN  ?= build-sanitize
BUILD_DEB  ?= build-deb
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
# The build trees keep line tables only (-g1): backtraces, sanitizer reports
# and debuggers still name file and line, and a file compiles in about half
# the time full debugging information takes. The Debian build has its own
# flags.
LINE_TABLES = -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1
# Tests at twice as many at once: many of them wait on a display or on the
# clock (a window's frames come 20 a second) more than they compute.
TEST_JOBS  ?= $(shell echo $$(( $(JOBS) * 2 )))
ARGS       ?=
BUILD_WEB  ?= build-web
WEB_OBJ    ?= build-web-obj
WEB_PORT   ?= 8640
# Emscripten's optimizer finds Debian's JavaScript modules here whichever node runs it.
WEB_ENV    = NODE_PATH=/usr/share/nodejs
BUILD_FUZZ ?= build-fuzz
FUZZ_SECONDS ?= 300
# make test runs each fuzz target this long on its corpus, so that a
# regression shows.
FUZZ_SMOKE_SECONDS ?= 5
SOAK_FRAMES ?= 1000000

# What the game needs to build and run (make play), one package a line.
GAME_PACKAGES = \
  build-essential \
  cmake \
  pkg-config \
  libsdl2-dev \
  libsdl2-ttf-dev \
  libfontconfig-dev \
  libx11-dev \
  fonts-dejavu-core \
  fonts-liberation \
  timgm6mb-soundfont \
  libfluidsynth-dev \
  libglib2.0-dev \
  libpng-dev

# What only the tests and benchmarks add (make test, make bench), one package a line.
TEST_PACKAGES = \
  libgtest-dev \
  nlohmann-json3-dev \
  xvfb \
  x11-apps \
  xauth \
  xdotool \
  libstb-dev \
  libpixman-1-dev \
  clang \
  dpkg-dev \
  desktop-file-utils \
  appstream \
  lintian

# What building the Debian packages adds (make deb, make deb-check), one
# package a line.
DEB_PACKAGES = \
  debhelper \
  dpkg-dev \
  lintian \
  xvfb \
  xauth

# What the browser build and its tests add (make web, make test), one package a line.
WEB_PACKAGES = \
  emscripten \
  vorbis-tools \
  python3 \
  chromium

PACKAGES = $(GAME_PACKAGES) $(TEST_PACKAGES)

.PHONY: play test bench deb deb-check deps-deb deps deps-game build build-game build-sanitize web serve-web test-web deps-web build-fuzz fuzz soak

play: build-game
	./$(BUILD)/obrana $(ARGS)

test: build build-sanitize web build-fuzz
	cd $(BUILD) && ctest --output-on-failure -j $(TEST_JOBS)
	cd $(BUILD_SAN) && ctest --output-on-failure -j $(TEST_JOBS)
	$(MAKE) test-web
	tests/fuzz/run.sh $(BUILD_FUZZ) $(FUZZ_SMOKE_SECONDS)

bench: build
	./$(BUILD)/tests/obrana_bench
	./$(BUILD)/tests/obrana_bench_start
	tests/bench_replays.sh ./$(BUILD)/obrana $(BUILD)/data tests/replays
	./$(BUILD)/tests/obrana_raster_bench

# The packages install under /usr, the program in /usr/games as Debian has
# it, the data in /usr/share/obrana (debian/).
deb: deps-deb
	packaging/build-deb.sh $(BUILD_DEB) $(JOBS)

deb-check: deps-deb
	tests/packaging/deb_check.sh $(BUILD_DEB) $(JOBS)

# Installs the missing packages of the list $(1) when run as root, else
# prints the one apt-get line to run.
define install-missing
	@missing=""; for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:$$missing"; \
	    apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y $$missing; \
	  else \
	    echo "Missing packages. Run:"; echo "  sudo apt-get install$$missing"; exit 1; \
	  fi; \
	fi
endef

deps:
	$(call install-missing,$(PACKAGES))

deps-game:
	$(call install-missing,$(GAME_PACKAGES))

deps-deb:
	$(call install-missing,$(GAME_PACKAGES) $(DEB_PACKAGES))

# The game alone, ready for cmake --install: no test programs, nothing only
# the tests need.
build-game: deps-game
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(LINE_TABLES) -DOBRANA_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS)

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(LINE_TABLES) -DOBRANA_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)

# The sanitizer and fuzz builds take the pictures, sounds and music the
# normal build painted (the generator writes the same bytes in every build;
# the sanitizer build's test paints them again under the sanitizers and
# compares).
build-sanitize: build
	cmake -S . -B $(BUILD_SAN) -DCMAKE_BUILD_TYPE=Debug $(LINE_TABLES) -DOBRANA_SANITIZE=ON -DOBRANA_TESTS=ON \
	  -DOBRANA_ASSETS_FROM=$(abspath $(BUILD))
	cmake --build $(BUILD_SAN) -j $(JOBS)

deps-web:
	@$(MAKE) --no-print-directory deps PACKAGES="$(WEB_PACKAGES)"

# The browser build takes the data, the built-in assets and the tools of the
# glyph table, the tune and the pictures from the desktop build.
web: build deps-web
	cmake --build $(BUILD) --target obrana-glyphs obrana-tune-wav obrana-web-pictures -j $(JOBS)
	$(WEB_ENV) emcmake cmake -S web -B $(WEB_OBJ) -DOBRANA_HOST_BUILD=$(abspath $(BUILD)) \
	  -DOBRANA_WEB_OUT=$(abspath $(BUILD_WEB))
	$(WEB_ENV) cmake --build $(WEB_OBJ) -j $(JOBS)

serve-web: web
	@echo "Obrana in the browser: http://127.0.0.1:$(WEB_PORT)/"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(BUILD_WEB)

# The page in a headless Chromium against the desktop program's replays
# (status 77: skipped, the script says which tool is missing).
test-web: web
	python3 tests/web/web_test.py --web $(BUILD_WEB) --obrana $(BUILD)/obrana --replays tests/replays \
	  --tune $(BUILD)/data/back/hra.mid --tune-tool $(BUILD)/obrana-tune-wav \
	  --sounds game/assets/sounds.h || test $$? = 77

build-fuzz: build
	CC=clang CXX=clang++ cmake -S . -B $(BUILD_FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(LINE_TABLES) -DOBRANA_FUZZ=ON -DOBRANA_TESTS=OFF \
	  -DOBRANA_ASSETS_FROM=$(abspath $(BUILD))
	cmake --build $(BUILD_FUZZ) -j $(JOBS) --target fuzzers

fuzz: build-fuzz
	tests/fuzz/run.sh $(BUILD_FUZZ) $(FUZZ_SECONDS)

soak: build-sanitize
	./$(BUILD_SAN)/tests/obrana_soak ./$(BUILD_SAN)/obrana ./$(BUILD_SAN)/data $(SOAK_FRAMES) $(JOBS)
