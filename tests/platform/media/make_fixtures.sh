#!/usr/bin/env bash
# Makes the media fixtures of the media tests with GStreamer, into the directory given: short
# clips whose names do not say what they hold (decoding goes by content), and a short video.
set -euo pipefail
out="$1"
mkdir -p "$out"
launch() { gst-launch-1.0 -q "$@" >/dev/null; }
# 1 s of a 440 Hz tone as MP3, under a 3GP name.
launch audiotestsrc num-buffers=10 samplesperbuffer=4410 freq=440 ! audioconvert ! lamemp3enc \
  ! filesink location="$out/mp3-named.3gp"
# 1 s of a 660 Hz tone as AMR-NB in 3GP, under an MP3 name.
launch audiotestsrc num-buffers=10 samplesperbuffer=800 freq=660 ! audioconvert ! audioresample \
  ! audio/x-raw,rate=8000,channels=1 ! amrnbenc ! 3gppmux ! filesink location="$out/amr-named.mp3"
# 2 s of colour bars as H.264 in MP4, 320 x 240 at 15 frames a second.
launch videotestsrc num-buffers=30 pattern=smpte ! video/x-raw,width=320,height=240,framerate=15/1 \
  ! videoconvert ! x264enc speed-preset=ultrafast ! h264parse ! mp4mux ! filesink location="$out/clip.mp4"
touch "$out/.done"
