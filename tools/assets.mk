# Re-renders the four photographs and redraws the program icon into ../assets/.
# Run from tools/ (the top-level `make assets` does). Not part of the build:
# a full run takes several minutes of CPU.

ASSETS   ?= ../assets
WORK     ?= /tmp/mean-assets
THREADS  ?= 12
NICE     := nice -n 10
BLENDER  := blender -b --factory-startup
JPEGWRITE := $(WORK)/jpegwrite
# Each picture is rendered at twice its size; Lanczos shrinking averages the
# path-tracing noise away while keeping the fine detail.
SHRINK   := -filter Lanczos -resize

PICTURES := portrait crystals penguins computer
JPEGS    := $(PICTURES:%=$(ASSETS)/%.jpg)

.PHONY: all renderer icon clean
.SECONDARY:

all: $(JPEGS) icon

# Blender in Debian runs scenes with the system Python, hence its numpy.
renderer:
	@{ command -v blender && /usr/bin/python3 -c "import numpy"; } >/dev/null 2>&1 || \
	    { apt-get update && apt-get install -y blender python3-numpy; }

$(WORK):
	mkdir -p $@

$(JPEGWRITE): $(wildcard jpegwrite/*.cpp jpegwrite/*.h) | $(WORK)
	g++ -std=c++20 -O2 -Wall -Wextra -I.. -o $@ $(wildcard jpegwrite/*.cpp) -ljpeg

$(WORK)/%.png: scenes/%.py scenes/studio.py | renderer $(WORK)
	RENDER_THREADS=$(THREADS) $(NICE) $(BLENDER) -P scenes/$*.py -- $@ > $(WORK)/$*.log 2>&1 \
	    || { tail -20 $(WORK)/$*.log; exit 1; }

# The portrait's scene is split into modules of its own.
$(WORK)/portrait.png: $(wildcard scenes/portrait_*.py)

# The portrait is a monochrome photograph: it goes grey before encoding, and
# the writer stores it as three equal components.
$(WORK)/portrait.ppm: $(WORK)/portrait.png
	convert $< $(SHRINK) 200x300! -colorspace Gray -depth 8 $@
$(WORK)/crystals.ppm: $(WORK)/crystals.png
	convert $< $(SHRINK) 200x300! -depth 8 $@
$(WORK)/penguins.ppm: $(WORK)/penguins.png
	convert $< $(SHRINK) 200x300! -depth 8 $@
$(WORK)/computer.ppm: $(WORK)/computer.png
	convert $< $(SHRINK) 1600x1200! -depth 8 $@

$(ASSETS)/portrait.jpg $(ASSETS)/crystals.jpg $(ASSETS)/penguins.jpg: \
$(ASSETS)/%.jpg: $(WORK)/%.ppm $(JPEGWRITE)
	$(JPEGWRITE) --sampling 2x2 --quality 88 $< $@

$(ASSETS)/computer.jpg: $(WORK)/computer.ppm $(JPEGWRITE)
	$(JPEGWRITE) --exif --sampling 2x1 --quality 88 $< $@

icon: scenes/icon.py
	python3 scenes/icon.py $(ASSETS)/mean.ico $(ASSETS)/mean.png $(ASSETS)/mean.svg

clean:
	rm -rf $(WORK)
