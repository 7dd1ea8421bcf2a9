#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"

namespace sky {

class Animator;
class CharacterController;
class TextLabel3D;

// One pet kind: its data, and the following motion that keeps it in its slot around
// the player. Every kind lives from the start as a hidden child of the player's "Pets";
// owning it sets petBought, equipping it (PetManager) shows it in a slot.
//
// The slot offset is in the player's frame (x right, y up, z forward). The pet's object
// sits under "Pets", which turns with the player, so the slot is kept in that parent's
// frame: the player's axes are not applied a second time.
class PetController : public Component {
public:
    Ref<Transform> playerTransform;
    Vec3 offset{1, 1, -1};          // metres, the slot in the player's frame
    float baseFollowSpeed = 5;      // 1/s; the smoothing time is 1 / (this + speed x multiplier)
    Ref<TextLabel3D> petMultiplierText;
    float petMultiplier = 1;        // height units added to every growth tick while equipped
    bool fly = true;                // bobs up and down
    std::string petName;            // also its key in the save file
    std::string petImage;           // sprite name of its picture on cards
    Color petImageColor = Color::White();  // the picture's tint (the app draws sprites as tiles)
    Template petModel;              // builds a copy of the pet's look (shop cards); may be empty
    float petPrice = 0;             // wins, in the pet shop
    float petRarity = 0;            // 1 Common .. 5 Mythical
    bool petSelected = false;
    bool petBought = false;
    bool petEquiped = false;
    Ref<Animator> animator;
    // ---- run time
    Vec3 velocity{0};  // state of the smoothing
    Ref<CharacterController> playerCharacterController;

    void SetFlyMode(bool canFly);
    void SetOffset(const Vec3& newOffset) { offset = newOffset; }
    void BuyPet();
    // The smoothing time of the follow for a player moving at `playerSpeed` m/s.
    float SmoothTime(float playerSpeed) const;
    // "+0.{multiplier}", as the label over the pet reads.
    static std::string MultiplierLabel(float multiplier);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void Inspect(PropertyVisitor& v) override;

private:
    float PlayerSpeed() const;
    bool started_ = false;
};

}  // namespace sky
