#!/bin/sh
# Regenerates drive/ZKV.MEN (Shift-JIS, CR LF line ends, as on DOS) from
# its UTF-8 source zkv-men.utf8.txt. Run it after editing the source.
set -eu
cd "$(dirname "$0")"
sed 's/$/\r/' zkv-men.utf8.txt | iconv -f UTF-8 -t CP932 > drive/ZKV.MEN.new
mv drive/ZKV.MEN.new drive/ZKV.MEN
