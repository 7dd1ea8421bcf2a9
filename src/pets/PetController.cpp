/*
 * Moves a pet towards its slot beside the player each frame, faster when the player runs. Start
 * finds the source of the player's speed and sets up the animation and label; Update then smooths
 * the local position, copies the player's rotation and adds the bobbing of flying pets. The slot
 * comes from offset, which BuyPet or PetManager writes, and the smoothing velocity carries over
 * from frame to frame.
 */
#include "pets/PetController.h"

#include <cmath>

#include "pets/PetManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/TextLabel3D.h"
#include "platform/text/Format.h"

namespace sky {

std::string PetController::MultiplierLabel(float multiplier) { return "+0." + text::Shortest(multiplier); }

float PetController::SmoothTime(float playerSpeed) const {
    // With a base of 5, a player at 4 m/s and a multiplier of 1.5 this is 1 / (5 + 6), about 0.09
    // s; standing still gives 0.2 s.
    return 1.0f / (baseFollowSpeed + playerSpeed * petMultiplier);
}

void PetController::Awake() { animator = GetComponent<Animator>(); }

void PetController::Start() {
    Transform* player = playerTransform.Get();
    if (!player) {
        Log::Error("PetController: playerTransform не назначен для питомца " + petName);
        return;
    }
    playerCharacterController = player->gameObject().GetComponent<CharacterController>();
    // Not fatal: PlayerSpeed then tries the player's Rigidbody and, failing that, returns 0.
    if (!playerCharacterController)
        Log::Warning("PetController: CharacterController игрока не найден, скорость не учитывается");
    if (Animator* a = animator.Get()) a->SetBool("Fly", fly);
    if (TextLabel3D* label = petMultiplierText.Get()) label->text = MultiplierLabel(petMultiplier);
    started_ = true;
}

void PetController::OnEnable() {
    // An enable before Start has finished is ignored, since Start sets the animator flag itself.
    // Later ones, as when PetManager shows the pet again, reapply it.
    if (!started_) return;
    if (Animator* a = animator.Get()) a->SetBool("Fly", fly);
}

void PetController::SetFlyMode(bool canFly) {
    fly = canFly;
    if (Animator* a = animator.Get()) a->SetBool("Fly", fly);
}

float PetController::PlayerSpeed() const {
    // The length covers all three axes, so jumping or falling also speeds up the follow.
    if (CharacterController* cc = playerCharacterController.Get()) return glm::length(cc->velocity());
    if (Transform* player = playerTransform.Get())
        if (auto* body = player->gameObject().GetComponent<Rigidbody>()) return glm::length(body->velocity());
    return 0;
}

void PetController::Update() {
    Transform* player = playerTransform.Get();
    if (!player) return;
    const float dt = world().time.dt();
    const float s = PlayerSpeed();
    // The sideways part is squared with its sign kept: 1 stays 1, -1 stays -1, but 2 becomes 4.
    // Height uses the world's up axis rather than the player's.
    const Vec3 slot = player->right() * (offset.x * std::abs(offset.x)) + Vec3(0, 1, 0) * offset.y +
                      player->forward() * offset.z;
    // The slot is measured along the player's axes; the pet's parent may already turn with
    // the player, so the target is taken into that parent's frame.
    Transform& self = transform();
    GameObject* parent = gameObject().parent();
    const Vec3 target = parent ? parent->transform().InverseTransformDirection(slot) : slot;
    Vec3 local = math::SmoothDamp(self.localPosition(), target, velocity, SmoothTime(s), dt);
    self.SetRotation(player->rotation());
    if (fly) {
        // World up is taken into the parent's frame as well, because the bob is added to a local
        // position.
        const Vec3 up = parent ? parent->transform().InverseTransformDirection(Vec3(0, 1, 0)) : Vec3(0, 1, 0);
        const float phase = (baseFollowSpeed + s * petMultiplier) * static_cast<float>(world().time.time);
        // The bob is a small step on top of the smoothed position, at most 0.2 * dt: 0.004 for a
        // frame of 0.02 s.
        local += up * (std::sin(phase) * 0.2f * dt);
    }
    self.SetLocalPosition(local);
}

void PetController::BuyPet() {
    // Ownership is recorded before any lookup, so it holds even when the pet cannot be attached.
    petBought = true;
    Transform* player = playerTransform.Get();
    if (!player) {
        Log::Error("PetController: playerTransform не назначен, питомец " + petName + " не привязан");
        return;
    }
    GameObject* pets = player->gameObject().FindChild("Pets");
    if (!pets) {
        Log::Error("PetController: объект Pets не найден у игрока, питомец привязан к игроку");
        gameObject().SetParent(&player->gameObject(), false);
    } else {
        gameObject().SetParent(pets, false);
    }
    // Without a "Pets" object there is no manager, and the zero vector below leads to the no-slot
    // branch.
    PetManager* manager = pets ? pets->GetComponent<PetManager>() : nullptr;
    const Vec3 free = manager ? manager->GetFreePosition(this) : Vec3(0);
    // Zero is GetFreePosition's answer for no free slot. The pet then keeps its previous offset
    // and is not marked equipped here.
    if (free != Vec3(0)) {
        offset = free;
        petEquiped = true;
    } else {
        Log::Warning("PetController: нет свободной позиции для питомца " + petName);
    }
    // Placed at once in either case, so the pet does not glide in from its old position.
    transform().SetLocalPosition(offset);
}

void PetController::Inspect(PropertyVisitor& v) {
    v("petName", petName);
    v("petMultiplier", petMultiplier);
    v("petPrice", petPrice);
    v("petRarity", petRarity);
    v("petBought", petBought);
    v("petEquiped", petEquiped);
    v("fly", fly);
    v("offset", offset);
}

}  // namespace sky
