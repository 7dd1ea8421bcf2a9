#pragma once
#include <string>

#include "platform/core/Math.h"
#include "platform/ui/Text.h"

namespace sky {
class Button;
class Canvas;
class GameObject;
class Image;
class ModalPanel;
class World;
}  // namespace sky

namespace sky::content {

// The pieces every screen of the city is built from. Sizes are canvas units of a
// 1080 x 1920 reference matched halfway between width and height, so the short
// side of any phone or tablet is at least 966 units: a portrait phone gives a
// 966 x 2147 canvas, a landscape one 2147 x 966, a 4:3 tablet 1663 x 1247 and a
// 1280 x 720 window 1920 x 1080. Corner pieces are anchored to their corners;
// dialogs are centred and shrink to fit what is left (see UiDialog).

namespace layout {
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kTop{0.5f, 1};
constexpr Vec2 kBottom{0.5f, 0};
constexpr Vec2 kTopLeft{0, 1};
constexpr Vec2 kTopRight{1, 1};
constexpr Vec2 kBottomLeft{0, 0};
constexpr Vec2 kBottomRight{1, 0};
// Gap between a corner piece and the screen's (safe) edge.
constexpr float kEdge = 24;
// Widest and tallest a dialog is built; taller ones shrink on a landscape phone.
constexpr float kDialogWidth = 900;
}  // namespace layout

// Who keeps the screen when several dialogs want it (ModalPanel's priority): a higher
// one replaces a lower one for as long as it is open, an equal or lower one waits.
namespace modal {
constexpr int kAdvertisement = 1000;  // the full-screen advertisement
constexpr int kDeath = 900;           // the death overlay and its question
constexpr int kOffer = 500;           // keep height, portal, location complete
constexpr int kStartScreen = 400;     // the character selection and the location screen
constexpr int kShop = 250;            // the outfit shop (a HUD button)
constexpr int kRebirth = 300;         // the rebirth panel (walk-in)
constexpr int kSettings = 200;        // the settings overlay
// Canvases that must show above any dialog (the win fly-in).
constexpr int kAboveDialogsSortOrder = 200;
}  // namespace modal

// A root canvas with the city's reference resolution and match, inside the safe area.
Canvas* RootCanvas(World& world, const std::string& name, int sortOrder, GameObject* parent = nullptr);

GameObject* UiElement(World& world, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pivot,
                      Vec2 position, Vec2 size);
// A one-line label that takes no pointers.
Text* UiText(World& world, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pivot, Vec2 position,
             Vec2 size, float fontSize, TextAlignment alignment, const Color& color = Color::White());
// A centred label, centred on its anchor.
Text* UiLabel(World& world, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size,
              float fontSize, const std::string& text);
Image* UiPanel(World& world, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size,
               const Color& color);
Image* UiPanelAt(World& world, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pivot, Vec2 position,
                 Vec2 size, const Color& color);
// A coloured button with a bold caption filling it.
Button* UiButton(World& world, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size,
                 const std::string& caption, const Color& color, float fontSize = 42, Vec2 pivot = layout::kCentre);
// A full-size translucent backdrop behind a dialog; it also keeps presses off what lies below.
Image* UiBackdrop(World& world, GameObject* parent, const Color& color);

// Draws the image as the disc (or ellipse) its rect encloses: thumb controls read as
// controls, not as boxes. Hits still use the rect.
void MakeRound(Image& image);

// A dark outline round the glyphs, for labels that stand over the city rather than on a panel.
void MakeOutlined(Text& text);

// Makes a built panel a dialog of the given priority; Escape presses closeButton when given.
ModalPanel* MakeModal(GameObject* panel, int priority, Button* closeButton = nullptr);
// A centred dialog with a title, hidden until something opens it. It shrinks as a whole
// on screens too small for it, so nothing of it is ever cut off.
GameObject* UiDialog(World& world, const std::string& name, GameObject* parent, Vec2 size, const std::string& title,
                     int priority);

}  // namespace sky::content
