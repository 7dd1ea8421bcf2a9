#!/usr/bin/env bash
# Screenshots of the start view and the dialogs at the screen sizes the game is laid
# out for, drawn offscreen (no display needed): docs/screens/<size>-<view>.png.
#   bash scripts/screens.sh            # build/release must be built
#   SKYHOP=path/to/skyhop bash scripts/screens.sh
set -euo pipefail
cd "$(dirname "$0")/.."
exe=${SKYHOP:-build/release/src/app/skyhop}
out=docs/screens
[ -x "$exe" ] || { echo "screens.sh: $exe is missing; build the release preset first" >&2; exit 1; }
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# size, --mobile or nothing; phones and the tablet play with touch controls.
sizes=("1280x720 " "1920x1080 " "2400x1080 --mobile" "1080x2400 --mobile" "2048x1536 --mobile")

for entry in "${sizes[@]}"; do
    size=${entry%% *}
    flags=${entry#* }
    w=${size%x*}
    h=${size#*x}
    shot() { echo "{\"screenshot\": \"$out/$size-$1.png\"}"; }
    shopshot() { echo "{\"screenshot\": \"$out/shop-$size-$1.png\"}"; }
    click() { echo "{\"click\": \"$1\"}"; echo '{"step": 3}'; }
    {
        echo '{"step": 60}'
        # A first start: the character selection, then the location screen.
        shopshot select
        click CharacterSelect/Screen/Panel/ApplyModel1Button
        echo '{"step": 10}'
        shopshot locations
        click LocationSelect/Screen/Panel/Map1Button
        echo '{"step": 30}'
        shot start
        # A rooftop win: the fly-in and the keep-height offer, then No.
        echo '{"teleport": [-8, 11.6, -42]}'
        echo '{"step": 40}'
        shot keep-height
        echo '{"click": "HUD/KeepHeightOffer/NoButton"}'
        echo '{"step": 30}'
        # The rebirth station: its sign and panel.
        echo '{"teleport": [-10, 0.3, 2]}'
        echo '{"step": 30}'
        shot rebirth
        echo '{"click": "HUD/RebirthPanel/ExitButton"}'
        echo '{"teleport": [6, 0.3, -12]}'
        echo '{"step": 20}'
        # Settings, opened and closed with its buttons.
        echo '{"click": "HUD/SettingsButton"}'
        echo '{"step": 5}'
        shot settings
        echo '{"click": "Settings/Panel/CloseButton"}'
        echo '{"step": 5}'
        # The portal's offer in front of its gate.
        echo '{"teleport": [0, 0.3, 20]}'
        echo '{"step": 30}'
        shot portal
        echo '{"click": "PortalOffer/Panel/NoButton"}'
        echo '{"teleport": [6, 0.3, -12]}'
        echo '{"step": 20}'
        # The outfit shop: a few pieces on the preview, turned a little.
        click HUD/ShopButton
        echo '{"step": 10}'
        for category in Top Headgear Eyewear Bag; do click "OutfitShop/Screen/Panel/Categories/$category/PlusButton"; done
        echo '{"step": 40}'
        shopshot outfit
        click OutfitShop/Screen/Panel/ExitShopButton
    } >"$work/$size.jsonl"
    # shellcheck disable=SC2086
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$exe" --width "$w" --height "$h" $flags \
        --data-dir "$work/data-$size" --script "$work/$size.jsonl" >/dev/null 2>"$work/$size.log" ||
        { echo "screens.sh: the $size run failed:" >&2; tail -5 "$work/$size.log" >&2; exit 1; }
    echo "screens.sh: $size done"
done
# Kept small for the repository: at most 960 pixels on the long side (Debian's imagemagick,
# when present).
if [ -x /usr/bin/convert ] && /usr/bin/convert -version 2>/dev/null | grep -q ImageMagick; then
    for f in "$out"/[0-9]*x[0-9]*-*.png "$out"/shop-*.png; do /usr/bin/convert "$f" -resize '960x960>' -colors 256 "PNG8:$f"; done
else
    echo "screens.sh: imagemagick is missing; the pictures stay at full size" >&2
fi
