# Obrana: the commands.
#   make play   set up, build and start the game
#   make test   set up, build and run the whole test suite (also under ASan/UBSan)
#   make bench  frames a second of a busy late-level frame and of the level-12 boss fight, headless with rendering and texts

BUILD      ?= build
BUILD_SAN  ?= build-sanitize
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
ARGS       ?=

# What the game needs to build and run (make play), one package a line.
GAME_PACKAGES = \
  build-essential \
  cmake \
  pkg-config \
  libsdl2-dev \
  libsdl2-mixer-dev \
  libsdl2-ttf-dev \
  libfontconfig-dev \
  fonts-dejavu-core \
  fonts-liberation \
  timgm6mb-soundfont \
  libpng-dev

# What only the tests and benchmarks add (make test, make bench), one package a line.
TEST_PACKAGES = \
  libgtest-dev \
  nlohmann-json3-dev \
  xvfb \
  xauth \
  xdotool

PACKAGES = $(GAME_PACKAGES) $(TEST_PACKAGES)

.PHONY: play test bench deps build build-sanitize

play: build
	./$(BUILD)/obrana $(ARGS)

test: build build-sanitize
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(BUILD_SAN) && ctest --output-on-failure -j $(JOBS)

bench: build
	./$(BUILD)/tests/obrana_bench

deps:
	@missing=""; for p in $(PACKAGES); do \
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

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

build-sanitize: deps
	cmake -S . -B $(BUILD_SAN) -DCMAKE_BUILD_TYPE=Debug -DOBRANA_SANITIZE=ON
	cmake --build $(BUILD_SAN) -j $(JOBS)
