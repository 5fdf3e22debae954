#!/usr/bin/env bash
# Builds the fuzz targets (tests/fuzz) in the test build (tools/test_config.sh:
# clang, AddressSanitizer, UndefinedBehaviorSanitizer, the libraries the tests
# link) with libFuzzer, seeds them from what our own writers, mkpack and pakkor
# write, and runs each for the given seconds (default 60), at most
# FUZZ_PARALLEL (default 3) at a time. FUZZ_TARGETS (names without "fuzz_")
# picks some. The corpus of each target is kept in build/test/corpus between
# runs; an input that failed lands in build/test/crashes (FUZZ_BUILD names
# another build folder, FUZZ_JOBS the build's jobs). Ends non-zero when a
# target failed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
parallel="${FUZZ_PARALLEL:-3}"
bash tools/setup.sh
. tools/test_config.sh

build="${FUZZ_BUILD:-build/test}"
built_at=$SECONDS
tavrin_configure_tests "$build" >/dev/null
jobs=()
if [ -n "${FUZZ_JOBS:-}" ]; then jobs=(-j "$FUZZ_JOBS"); fi
cmake --build "$build" "${jobs[@]}" --target fuzz_all
# The demo pack: the definition tables' sources and caches, the particle
# scripts and the demo world seed the targets of their readers.
cmake --build "$build" "${jobs[@]}" --target demo_pack
echo "fuzz: built in $((SECONDS - built_at))s"
ran_at=$SECONDS

root="$(pwd)/$build"
bin="$root/tests/fuzz"
seeds="$root/seeds"
rm -rf "$seeds" && mkdir -p "$seeds"

# The saved forms the engine writes.
"$bin/fuzz_seeds" "$seeds"

# The demo pack's files as mkpack writes them.
data=data/resource
pack="$seeds/pack"
mkdir -p "$pack"
"$root/tools/mkpack" palette "$data/PAL_STD.txt" "$pack/PAL_STD.RES"
"$root/tools/mkpack" text "$data/T_BASIC.txt" "$pack/T_BASIC.TXR"
"$root/tools/mkpack" cursor "$data/CURSORS.txt" "$pack/CURSOR.RES" "$pack/I_CURSOR.RES"
"$root/tools/mkpack" set "$pack/STD.SET" "HEADER=$data/STD/HEADER.txt"
seed() { mkdir -p "$seeds/$1" && cp "$2" "$seeds/$1/"; }
# Our pixel programs as the shader assembler writes them.
mkdir -p "$seeds/fuzz_shadertokens"
find data/shader/ps -name '*.psa' 2>/dev/null | while read -r psa; do
  out="$seeds/fuzz_shadertokens/$(echo "${psa#data/shader/ps/}" | tr '/' '_').pso"
  "$root/tools/shaderasm" ps "$psa" "$out" >/dev/null 2>&1 || true
done
# The demo models: plane records of every static version, a skinned one,
# its bone file, and whole models with their detail files, each led by the
# control part that picks its kind.
models="$seeds/models"
mkdir -p "$models"
"$root/tools/mkpack" model "$models"
for f in BOX.SMO BOX_V0.SMO BOX_V50.SMO BOX_V501.SMO PLANE.SMO; do seed fuzz_plane "$models/$f"; done
seed fuzz_plane_skinned "$models/STRIP.AM1"
seed fuzz_bonetree "$models/STRIP.AM3"
printf '\x00\x00' >"$models/static.ctl"
printf '\x01\x01' >"$models/skinned.ctl"
mkdir -p "$seeds/fuzz_model"
"$bin/fuzz_seeds" join "$seeds/fuzz_model/box" "$models/static.ctl" "$models/BOX.SMO" \
  "$models/BOX#2.SMO" "$models/BOX#3.SMO" "$models/BOX#4.SMO" "$models/BOX#5.SMO" \
  "$models/BOX#2.SMO" "$models/PLANE.SMO"
"$bin/fuzz_seeds" join "$seeds/fuzz_model/strip" "$models/skinned.ctl" "$models/STRIP.AM1" \
  "$models/STRIP.AM1" "$models/STRIP.AM1" "$models/STRIP.AM1" "$models/STRIP.AM1" \
  "$models/STRIP.AM1" "$models/BOX.SMO"
seed fuzz_resx "$pack/STD.SET"
seed fuzz_gameset "$pack/STD.SET"
seed fuzz_db "$pack/CURSOR.RES"
seed fuzz_resdb "$pack/I_CURSOR.RES"
seed fuzz_txtres "$pack/T_BASIC.TXR"
# The pack's tutorial chapters as the archive holds them (CR LF).
for t in data/resource/tutorial/TUTOR*.txt; do
  "$root/tools/mkpack" text "$t" "$pack/$(basename "$t")"
  seed fuzz_tutorial_text "$pack/$(basename "$t")"
done
mkdir -p "$seeds/fuzz_mousecr"
"$bin/fuzz_seeds" join "$seeds/fuzz_mousecr/cursors" \
  "$pack/CURSOR.RES" "$pack/I_CURSOR.RES" "$pack/PAL_STD.RES"

# The system font as mkpack renders it, its empty extension archive and no
# glyph table.
printf 'FUZZ DejaVuSans-Bold.ttf 13 32 255\n' >"$seeds/fonts.txt"
"$root/tools/mkpack" font "$seeds/fonts.txt" "$pack" /usr/share/fonts/truetype/dejavu
"$root/tools/mkpack" resx "$pack/CEN_12.RES"
mkdir -p "$seeds/fuzz_font"
"$bin/fuzz_seeds" join "$seeds/fuzz_font/system" "$pack/FONT/FUZZ.FIN" "$pack/CEN_12.RES" /dev/null

# A texture change definition (the cache part left empty).
mkdir -p "$seeds/fuzz_tmchange"
printf 'Code SCREEN\r\nChangeNumber 1 MaterialID 1\r\nChangeCode ON TextureType Bitmap TextureName on ChangeCodeEnd\r\nChangeCode Blink TextureType BitmapAnime TimerType Local\r\nFrameTextureNameAndTime a 100 FrameTextureNameAndTime b 0\r\nChangeCodeEnd\r\nChangeNumberEnd\r\nEnd\r\n' >"$seeds/tmchange.txt"
"$bin/fuzz_seeds" join "$seeds/fuzz_tmchange/screen" "$seeds/tmchange.txt" /dev/null
# A use grid (the cache part left empty).
mkdir -p "$seeds/fuzz_itemgrid"
printf 'Code CHAIR\r\nGridWidth 3\r\nGridHeight 2\r\n1 2 3\r\n4 0 0\r\n' >"$seeds/itemgrid.txt"
"$bin/fuzz_seeds" join "$seeds/fuzz_itemgrid/chair" "$seeds/itemgrid.txt" /dev/null
# A land grid of two plots, the top row first (the cache part left empty).
mkdir -p "$seeds/fuzz_landgrid"
printf 'Code DEMOLAND1\r\nLandGridWidth 4\r\nLandGridHeight 4\r\n1 1 2 2\r\n1 1 2 2\r\n1 1 2 2\r\n1 1 2 2\r\n' >"$seeds/landgrid.txt"
"$bin/fuzz_seeds" join "$seeds/fuzz_landgrid/demoland1" "$seeds/landgrid.txt" /dev/null
mkdir -p "$seeds/fuzz_itempickgrp"
printf 'Code SETTING\r\nPickableItemCount 3\r\nPickableItemLabel Plate PickableItemCode PLATE PickableItemX 1 PickableItemY 2 PickableItemHDir 90\r\nPickableItemLabel wine2 PickableItemCode None PickableItemX 0 PickableItemY -1.5 PickableItemHDir 0\r\nPickableItemLabel Laptop PickableItemCode nosuch PickableItemX 3 PickableItemY 0 PickableItemHDir -45\r\n' >"$seeds/itempickgrp.txt"
"$bin/fuzz_seeds" join "$seeds/fuzz_itempickgrp/setting" "$seeds/itempickgrp.txt" /dev/null

# Animations and morphs as mkpack writes them; the cache as the converter does.
anim="$seeds/anim"
mkdir -p "$anim" "$seeds/fuzz_anim_source" "$seeds/fuzz_morph_anim"
"$root/tools/mkpack" anim data/anims/STRIP.anm "$anim/STRIP"
"$root/tools/mkpack" morph data/morphs/FACE.mph "$anim/FACE"
(cd "$anim" && "$root/tools/animconv" >/dev/null)
"$bin/fuzz_seeds" join "$seeds/fuzz_anim_source/strip" "$anim/STRIP.AM3" "$anim/STRIP.AM2"
seed fuzz_anim_cache "$anim/STRIP.AMT"
seed fuzz_morph "$anim/FACE.MDA"
"$bin/fuzz_seeds" join "$seeds/fuzz_morph_anim/face" "$anim/FACE.MDA" "$anim/FACE.MA"

# The pack's short sounds as mkpack writes them.
"$root/tools/mkpack" sound data/sounds/interface.snd "$seeds/sounds"
for s in CLICK TICK SHUTTER; do seed fuzz_wav "$seeds/sounds/$s.wav"; done

# The dialog store: a description file as mkpack writes it with a bitmap
# and a sound table, and set files that name it, a missing file, or
# themselves.
dlg="$seeds/dlg"
mkdir -p "$dlg" "$seeds/fuzz_dlgdesc" "$seeds/fuzz_dlgset"
printf '%s\n' 'DialogGroup Main' '{' '  attach all flagUp mouse sound' '  child { Label Bar }' \
  '  extra { textureEx2 a borderEx8 1 2 3 4 }' '}' '# a comment' 'DialogText Label' \
  '{ offset 1,2 size=3 4 fontColor 255 0 0 255 text Hi textGroup G textLabel K }' \
  'Label Bar { size2 5 6 actorPos 1.5 2 3 }' >"$dlg/src.dlg"
"$root/tools/mkpack" dlg "$dlg/src.dlg" "$dlg/main.dlg"
printf '%s\n' 'NAME C 64' 'TEXTURE C 32' 'LEFT N 4' 'TOP N 4' 'RIGHT N 4' 'BOTTOM N 4' '-' \
  'pic|ui.tga|   0|   0|  16|  16' >"$dlg/bitmaps.txt"
"$root/tools/mkpack" db "$dlg/bitmaps.txt" "$dlg/bitmaps.dbf"
printf '%s\n' 'GROUP C 48' 'EVENT C 32' 'SOUND C 48' '-' 'A|MOUSE_DOWN|down' 'A|MOUSE_UP|up' \
  >"$dlg/sounds.txt"
"$root/tools/mkpack" db "$dlg/sounds.txt" "$dlg/sounds.dbf"
"$bin/fuzz_seeds" join "$seeds/fuzz_dlgdesc/bitmaps" "$dlg/main.dlg" "$dlg/bitmaps.dbf"
"$bin/fuzz_seeds" join "$seeds/fuzz_dlgdesc/sounds" "$dlg/main.dlg" "$dlg/sounds.dbf"
printf 'dialog in.dlg\r\nSET self.set\r\nwidget x\r\nset in.set\r\n' >"$dlg/in.set"
"$bin/fuzz_seeds" join "$seeds/fuzz_dlgset/ring" "$dlg/in.set" "$dlg/main.dlg"
printf 'set back.set\r\n' >"$dlg/back.set"
"$bin/fuzz_seeds" join "$seeds/fuzz_dlgset/back" "$dlg/back.set" "$dlg/main.dlg"
# The menus on our own descriptions, in both layouts, with a script of
# events: clicks on the arrows and exit, typed keys, a notice.
mkdir -p "$seeds/fuzz_menu_descs"
"$root/tools/mkpack" dlg data/interface/dialogs/main.dlg "$dlg/menus.dlg"
printf '\x00\x05\x05\x01\x05\x01\x02\x05\x04\x21\x04\x02\x06\x01\x05\x04\x03\x80' >"$dlg/events"
printf '\x01\x05\x03\x05\x00\x06\x00\x04\x01\x04\x1c' >"$dlg/events_1280"
"$bin/fuzz_seeds" join "$seeds/fuzz_menu_descs/main" "$dlg/menus.dlg" "$dlg/events"
"$bin/fuzz_seeds" join "$seeds/fuzz_menu_descs/main_1280" "$dlg/menus.dlg" "$dlg/events_1280"
# With the game screen's bars: the start button, the arrows, the collapse
# button and the walk view, the view stepping inside the firm and out.
"$root/tools/mkpack" dlg data/interface/dialogs/hud.dlg "$dlg/hud.dlg"
cat "$dlg/menus.dlg" "$dlg/hud.dlg" >"$dlg/menus_hud.dlg"
printf '\x05\x09\x05\x08\x07\x01\x01\x05\x10\x05\x0e\x05\x17\x07\x00\x00\x05\x09' >"$dlg/events_hud"
"$bin/fuzz_seeds" join "$seeds/fuzz_menu_descs/hud" "$dlg/menus_hud.dlg" "$dlg/events_hud"
"$bin/fuzz_seeds" join "$seeds/fuzz_menu_descs/hud_1280" "$dlg/menus_hud.dlg" "$dlg/events_1280"

# Archives as pakkor writes them: of the text files, and of the images.
pakkor="$root/archive-builder/pakkor"
(cd "$pack" && "$pakkor" "*.*" "$seeds/pack.res" -E -S >/dev/null)
(cd "$seeds/fuzz_image" && "$pakkor" "*.*" "$seeds/images.res" -E -S >/dev/null)
for t in fuzz_reslx fuzz_pakkor_unpack fuzz_texdir; do
  seed "$t" "$seeds/pack.res"
  seed "$t" "$seeds/images.res"
done

# Our own particle scripts, run by emitters.
for f in data/resource/psys/*.txt; do seed fuzz_particles "$f"; done

# Text files in the forms their readers take.
mkdir -p "$seeds/fuzz_transl" "$seeds/fuzz_codepage" "$seeds/fuzz_textcollection" \
  "$seeds/fuzz_spritedef"
printf 'Yes|Ja~ the answer\r\nNo|Nein~\r\nHotel \x82|H\xf4tel~\r\n' >"$seeds/fuzz_transl/translat"
printf 'english\r\n1252\r\n1\r\n\r\n' >"$seeds/fuzz_codepage/latin"
printf 'japanese\r\n932\r\n3\r\n81-9f,e0-fc\r\n' >"$seeds/fuzz_codepage/lead"
printf '\r\n0\r\n2\r\n\r\n' >"$seeds/fuzz_codepage/wide"
printf '[MENU][TITLE]\r\nTavrin\r\n~\r\n[MENU][START]\r\nStart a new game\r\nor go on\r\n~\r\n' \
  >"$seeds/fuzz_textcollection/menu"
printf '%s\r\n' 'sprite man {' '  animated yes bitmap_dir 4 pixel_length 0.25' \
  '  animation wave 1000 loop' '  animation sit' '}' \
  'frame { animation wave anim_time 0 texture SHEET rect 0 0 16 32 hotspot 8 32 }' \
  'frame { rect_nextx 0 color 10 20 30 }' 'frame { anim_time 500 rect_xy 0 32 alpha 128 }' \
  'frame { direction 2 texture other offset 1 2 alpha_op 2 }' \
  'sprite clock { bitmap_dir 1 animated yes animation tick 1000' '}' \
  'frame { animation tick linear_frame 1 }' 'frame { linear_frame 0 }' \
  >"$seeds/fuzz_spritedef/sprites"

# Our own particle scripts.
for f in data/resource/psys/*.txt; do seed fuzz_pscript "$f"; done
# The shipped shader programs: fragment sources as written, a fragment test
# archive of our own, and the pixel programs as sources and as shaderasm
# assembles them.
mkdir -p "$seeds/fuzz_fragments" "$seeds/fuzz_shaderctab"
printf '%s\n' 'fragment transform' 'in pos position0' 'temp obj_position' \
  'const float4x4 worldviewproj' 'const float4 bones[MAX_BONE_COUNT * 3]' 'def half 0.5, 0.5, 0, 1' \
  'out oPos' 'code' 'mova a0.x, pos.x' 'm4x4 oPos, pos, worldviewproj' \
  'add obj_position, pos, bones[a0.x + 2]' 'end' 'fragment lights' 'const int account' \
  'temp sum' 'code' 'loop aL, account' 'add sum, sum, bones[aL]' 'endloop' 'mov oD0, sum' 'end' \
  >"$seeds/fuzz_fragments/own.vsf"
for f in data/shader/vs20/*.vsf; do [ -f "$f" ] && seed fuzz_fragments "$f"; done
while IFS= read -r -d '' f; do
  seed fuzz_shaderctab "$f"
  out="$seeds/fuzz_shaderctab/$(basename "$f" .psa).pso"
  "$root/tools/shaderasm" ps "$f" "$out" || rm -f "$out"
done < <(find data/shader/ps -name '*.psa' -print0 2>/dev/null)

# The readers of the last seeds: the standard palette whole and cut short
# (a palette shorter than 776 bytes asks to retry), sprite models as the
# sprite table's text, the particle resource of the demo pack with its box
# model, the font table with the system font, special words and dialog
# texts, the demo world's sector, and every definition table of the pack.
game="$root/game"
mkdir -p "$seeds/fuzz_palette"
cp "$pack/PAL_STD.RES" "$seeds/fuzz_palette/"
for n in 0 8 775 776; do head -c "$n" "$pack/PAL_STD.RES" >"$seeds/fuzz_palette/short$n"; done
seed fuzz_sprite_model "$seeds/fuzz_spritedef/sprites"
mkdir -p "$seeds/fuzz_pemires"
"$bin/fuzz_seeds" join "$seeds/fuzz_pemires/pack" "$game/RESOURCE/PSCRIPT.RES" "$models/BOX.SMO"
printf '%s\n' 'NAME C 32' 'FONT0 C 32' 'ARCHIVE0 C 32' 'X0 N 4' 'Y0 N 4' 'FONT1 C 32' \
  'ARCHIVE1 C 32' 'X1 N 4' 'Y1 N 4' '-' 'TITLE|FUZZ|FZX|1|2|FUZZ||0|0' 'BODY|FUZZ||0|0|||0|0' \
  'title|FUZZ|FZX|0|0|||0|0' >"$seeds/fonttable.txt"
"$root/tools/mkpack" db "$seeds/fonttable.txt" "$seeds/fonttable.dbf"
mkdir -p "$seeds/fuzz_dlgfont"
"$bin/fuzz_seeds" join "$seeds/fuzz_dlgfont/system" "$seeds/fonttable.dbf" "$pack/FONT/FUZZ.FIN" \
  "$pack/CEN_12.RES"
# Two rows without a name: the second is a duplicate of the first.
head -10 "$seeds/fonttable.txt" >"$seeds/nameless.txt"
printf '%s\n' '|FUZZ||0|0|||0|0' '|FUZZ||1|1|||0|0' >>"$seeds/nameless.txt"
"$root/tools/mkpack" db "$seeds/nameless.txt" "$seeds/nameless.dbf"
"$bin/fuzz_seeds" join "$seeds/fuzz_dlgfont/nameless" "$seeds/nameless.dbf" "$pack/FONT/FUZZ.FIN" \
  "$pack/CEN_12.RES"
printf '%s\n' 'WORD C 8' 'KEY N 4' 'PICTURE C 8' 'FRAMES N 4' '-' 'smile|1|SMILE|0' \
  'hotel|2|HOTEL|4' 'x|3|ONE|0' 'hot|4|HOT|0' >"$seeds/sword.txt"
mkdir -p "$seeds/fuzz_sword"
"$root/tools/mkpack" db "$seeds/sword.txt" "$seeds/fuzz_sword/words.dbf"
mkdir -p "$seeds/fuzz_dlgres"
printf '[0001A]\r\nThe first text~\r\n[0002M]\r\nA title~\r\nIts text~\r\n[12x]\r\n[0003b]~~\r\n' \
  >"$seeds/fuzz_dlgres/texts"
seed fuzz_sector "$game/MAP/DEMOW/DEMOW_S00.res"
# The sandbox's start save beside the small one fuzz_seeds wrote.
seed fuzz_savegame "$game/DEMOSBX1.SAV"
# Every start save of the pack, loaded over the pack itself.
for s in "$game"/*.SAV; do seed fuzz_savegame_pack "$s"; done
# And the saves the play-throughs kept of the games they played, when a test
# run before this one wrote them.
for s in "$root"/test-output/*/*.SAV; do
  if [ -f "$s" ]; then seed fuzz_savegame_pack "$s"; fi
done
# The save folder's scan: the headers of our small save, the sandbox's and a
# tutorial chapter's start save (the scan reads nothing after them).
mkdir -p "$seeds/fuzz_save_slot_scan"
for s in "$seeds/fuzz_savegame/small.sav" "$game/DEMOSBX1.SAV" "$game/TUTOR1.SAV"; do
  head -c 4096 "$s" >"$seeds/$(basename "$s").head"
done
"$bin/fuzz_seeds" join "$seeds/fuzz_save_slot_scan/three" "$seeds/small.sav.head" \
  "$seeds/DEMOSBX1.SAV.head" "$seeds/TUTOR1.SAV.head"
"$bin/fuzz_seeds" join "$seeds/fuzz_save_slot_scan/whole" "$seeds/fuzz_savegame/small.sav" \
  /dev/null "$seeds/DEMOSBX1.SAV.head"
# The firm library's scan takes the pairs the firm file reader takes.
mkdir -p "$seeds/fuzz_firm_library_scan"
find "$seeds/fuzz_firm_file" -maxdepth 1 -type f -exec cp {} "$seeds/fuzz_firm_library_scan/" \;
# The profile's lists on the pack: every row it flags, and our writer's
# profiles.
mkdir -p "$seeds/fuzz_profile_lists"
find "$seeds/fuzz_profile" -maxdepth 1 -type f -exec cp {} "$seeds/fuzz_profile_lists/" \;
(cd "$root" && TAVRIN_FUZZ_SEED_OUT="$seeds/fuzz_profile_lists/pack" TAVRIN_HEADLESS=1 \
  "$bin/fuzz_profile_lists" >/dev/null 2>&1)
"$bin/fuzz_seeds" tables "$seeds" "$game"
# The land screens' fills take their bytes as records: the pack's firm, land
# and firm-name caches and our firm and land-grid sources give them real ones.
for f in FIRM/firm.bin LAND/landgrid.bin RESOURCE/land.bin RESOURCE/firmname.bin; do
  seed fuzz_land_menu "$game/$f"
done
for f in data/tables/firm/DEMOINN.txt data/tables/firm/FIRMLAND.txt data/tables/landgrid/DEMOLAND1.txt; do
  seed fuzz_land_menu "$f"
done
# The browser's fills build their tables from any bytes: the pack's item,
# item-set, class, type and texture caches give them real records.
for f in RESOURCE/itemclas.bin RESOURCE/itemtype.bin ITEM/item.bin ITEM/itemset.bin \
  RESOURCE/texture.bin; do
  seed fuzz_browser_fill "$game/$f"
done
# An animated model joined to its animation: the demo strip with its own
# animation, from the source and from the cache, with an animation whose
# skeleton names the strip's bones the other way round and whose track file
# keys more bones than that skeleton has, and a model that is refused.
printf '%s\n' 'bone 0 bip01 spine1' 'bone 1 bip01' 'child 1 0' 'anim 0 0 1000 Bend' \
  'key 0 0 1 0 0 0 0 0 1' 'key 0 1000 1 0 0 90 0 0 1' 'key 1 0 0 0 1 0 0 0 0' \
  'key 1 1000 0 0 1 0 0 0 0' 'key 4 0 0 0 1 45 9 9 9' 'key 4 1000 0 0 1 90 9 9 9' >"$anim/wide.anm"
"$root/tools/mkpack" anim "$anim/wide.anm" "$anim/WIDE"
mkdir -p "$seeds/fuzz_actordef"
for c in 0 1 8; do
  printf "\\x$(printf %02x "$c")" >"$anim/control$c"
  "$bin/fuzz_seeds" join "$seeds/fuzz_actordef/strip$c" "$anim/control$c" "$models/STRIP.AM1" \
    "$models/STRIP.AM3" "$anim/STRIP.AM2" "$anim/STRIP.AM3" "$anim/STRIP.AMT"
done
"$bin/fuzz_seeds" join "$seeds/fuzz_actordef/wide" "$anim/control0" "$models/STRIP.AM1" \
  "$models/STRIP.AM3" "$anim/WIDE.AM2" "$anim/WIDE.AM3" /dev/null
# A model file that is refused, beside the bone file it still gets.
printf 'xx' >"$anim/refused.AM1"
"$bin/fuzz_seeds" join "$seeds/fuzz_actordef/refused" "$anim/control0" "$anim/refused.AM1" \
  "$models/STRIP.AM3" "$anim/STRIP.AM2" "$anim/STRIP.AM3" /dev/null
# An item showing the demo box, and the strip with the animations an item
# plays ("default" and "Wave").
printf '%s\n' 'bone 0 bip01' 'bone 1 bip01 spine1' 'child 0 1' 'anim 0 0 1000 default' \
  'anim 0 1000 1500 Wave' 'key 0 0 0 0 1 0 0 0 0' 'key 0 1500 0 0 1 0 0 0 0' \
  'key 1 0 1 0 0 0 0 0 1' 'key 1 1500 1 0 0 90 0 0 1' >"$anim/item.anm"
"$root/tools/mkpack" anim "$anim/item.anm" "$anim/ITEM"
mkdir -p "$seeds/fuzz_item_model"
"$bin/fuzz_seeds" join "$seeds/fuzz_item_model/box" "$anim/control0" "$models/BOX.SMO" /dev/null \
  /dev/null /dev/null
printf '\x03' >"$anim/control3"
"$bin/fuzz_seeds" join "$seeds/fuzz_item_model/strip" "$anim/control3" "$models/STRIP.AM1" \
  "$models/STRIP.AM3" "$anim/ITEM.AM2" "$anim/ITEM.AM3"

targets=()
for exe in "$bin"/fuzz_*; do
  # Only the programs: a build may keep folders of its own beside them.
  [ -f "$exe" ] && [ -x "$exe" ] || continue
  name="$(basename "$exe")"
  [ "$name" = fuzz_seeds ] && continue
  if [ -n "${FUZZ_TARGETS:-}" ] && ! [[ " $FUZZ_TARGETS " == *" ${name#fuzz_} "* ]]; then
    continue
  fi
  targets+=("$name")
done

# Targets named in FUZZ_KNOWN meet a fault already known: they run on past it
# (fork mode), and what they find is kept in the build's crashes folder and listed
# without failing the run.
known=" ${FUZZ_KNOWN-} "

logs="$root/logs"
mkdir -p "$logs" "$root/crashes"
run_one() {
  local name="$1" mode=(-runs=100000000) known_fault=0
  if [[ "$known" == *" ${name#fuzz_} "* ]]; then
    known_fault=1
    mode=(-fork=1 -ignore_crashes=1 -ignore_ooms=1 -ignore_timeouts=1)
  fi
  local rc=0
  mkdir -p "$root/corpus/$name" "$seeds/$name"
  # Leaks are not checked per input: the engine's pools keep their blocks
  # from one input to the next by design, and the check would cost most of
  # the time. No input of at most 4 KB needs a gigabyte. The targets' own
  # output (boxes, the tool's messages) is closed; the fuzzer's and the
  # sanitizers' reports still reach the log.
  if (cd "$root" && TAVRIN_HEADLESS=1 "$bin/$name" "${mode[@]}" -max_total_time="$seconds" \
      -timeout=20 -rss_limit_mb=2048 -malloc_limit_mb=1024 -detect_leaks=0 -close_fd_mask=3 -print_final_stats=1 \
      -artifact_prefix="$root/crashes/$name-" ${FUZZ_FLAGS:-} \
      "$root/corpus/$name" "$seeds/$name") >"$logs/$name.log" 2>&1; then
    rc=0
  else
    rc=$?
  fi
  # Fork mode ends with the code of the last fault it let pass.
  if [ "$rc" -eq 0 ] || [ "$known_fault" = 1 ]; then
    local runs
    runs="$(grep -ao 'number_of_executed_units: [0-9]*' "$logs/$name.log" | grep -o '[0-9]*$' | tail -1)"
    [ -n "$runs" ] || runs="$(grep -ao '^#[0-9]*' "$logs/$name.log" | tr -d '#' | tail -1)"
    if [ "$known_fault" = 1 ] && { [ "$rc" -ne 0 ] ||
      grep -aqE 'Test unit written|oom/timeout/crash: [0-9/]*[1-9]' "$logs/$name.log"; }; then
      echo "fuzz: $name ran ${runs:-?} inputs; known fault met, inputs kept in $root/crashes"
    else
      echo "fuzz: $name ok, ${runs:-?} runs"
    fi
  else
    echo "fuzz: $name FAILED; log $logs/$name.log"
    grep -a -m1 -A12 'ERROR:' "$logs/$name.log" || tail -20 "$logs/$name.log"
    return 1
  fi
}

# Each target leaves its result in a file: the count does not hang on what
# "wait -n" reports, which only paces the runs.
rm -f "$logs"/*.rc
running=0
for name in "${targets[@]}"; do
  (run_one "$name" && echo 0 >"$logs/$name.rc" || echo 1 >"$logs/$name.rc") &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait
failed=0
for name in "${targets[@]}"; do
  if [ "$(cat "$logs/$name.rc" 2>/dev/null)" != 0 ]; then
    failed=$((failed + 1))
    echo "fuzz: $name gave no clean result"
  fi
done
echo "fuzz: ran in $((SECONDS - ran_at))s"
echo "fuzz: ${#targets[@]} targets for ${seconds}s each, $failed with a fault"
[ "$failed" -eq 0 ]
