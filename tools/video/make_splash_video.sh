#!/usr/bin/env bash
# Writes assets/streaming/Splash.webm: a three-second studio sting of our own, drawn and voiced
# by FFmpeg's filters (a dusk gradient, a crosshair closing in on the title, a rising chime).
# Needs the ffmpeg program (Debian package ffmpeg); the game itself only needs its libraries.
set -euo pipefail
cd "$(dirname "$0")/../.."
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
out=assets/streaming/Splash.webm
mkdir -p "$(dirname "$out")"
ffmpeg -hide_banner -loglevel error -y \
  -f lavfi -i "gradients=s=360x640:d=3:r=30:c0=0x12203a:c1=0x3a6ea5:x0=0:y0=0:x1=0:y1=640:speed=0.02" \
  -f lavfi -i "aevalsrc='0.25*sin(2*PI*(440+220*t)*t)*exp(-1.2*t)+0.15*sin(2*PI*660*t)*exp(-3*(t-1.4)*(t-1.4))':s=48000:d=3" \
  -filter_complex "[0:v]drawbox=x=0:y=ih-120:w=iw:h=120:color=0x1f3b24@0.9:t=fill,\
drawbox=x='iw/2-2':y='ih/2-70+40*max(0,1-t)':w=4:h=40:color=0xf2c14e:t=fill,\
drawbox=x='iw/2-2':y='ih/2+30-40*max(0,1-t)':w=4:h=40:color=0xf2c14e:t=fill,\
drawbox=x='iw/2-70+40*max(0,1-t)':y='ih/2-2':w=40:h=4:color=0xf2c14e:t=fill,\
drawbox=x='iw/2+30-40*max(0,1-t)':y='ih/2-2':w=40:h=4:color=0xf2c14e:t=fill,\
drawtext=fontfile=$font:text=TARNFELL:fontsize=54:fontcolor=white:x=(w-tw)/2:y=h/2+90:alpha='min(1,max(0,t-0.8))',\
fade=t=out:st=2.5:d=0.5[v];[1:a]afade=t=out:st=2.4:d=0.6[a]" \
  -map "[v]" -map "[a]" -c:v libvpx-vp9 -b:v 200k -deadline good -pix_fmt yuv420p \
  -c:a libopus -b:a 48k "$out"
echo "$out: $(stat -c %s "$out") bytes"
