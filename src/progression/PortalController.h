#pragma once
#include "platform/core/InstanceList.h"
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace sky {

class BonusSparkle;
class Canvas;
class MeshRenderer;
class ParticleSystem;
class Text;

// A gate to the next part of the city, closed by a translucent plane. It opens by
// itself once the player owns its price in wins and closes again if they drop below
// it; the first walk through takes the price and removes the plane for good. A portal
// offer can open it for a rewarded advertisement instead, free of charge.
//
//   Closed (isOpen false, not used) -> Open: wins reach the price (tested every frame)
//   Open -> Closed: CheckPortalState with fewer wins than the price
//   Open -> Used: the player walks in (price paid); Closed or Open -> Used: the offer
//   Used (isOpen true, hasBeenUsed true): for good
class PortalController : public Component, public InstanceList<PortalController> {
public:
    enum class State { Closed, Open, Used };

    int winsToOpen = 3;  // the price; a negative one is read as 0
    bool hasBeenUsed = false;
    std::string portalName;  // the sign, the save file's key, analytics
    int portalNumber = 0;    // analytics' level number
    Ref<BonusSparkle> sparkleOpenPortal;
    Ref<ParticleSystem> sparkleEnter;
    Ref<Canvas> portalCanvas;  // the sign
    Ref<Text> portalStatusText;
    Ref<Text> portalNameText;
    Ref<MeshRenderer> portalPlane;
    // Raised with the new value whenever isOpen changes.
    Event<bool> OnPortalStateChanged;

    static constexpr float kClosedPlaneAlpha = 200.0f / 255.0f;

    bool isOpen() const { return isOpen_; }
    void SetOpen(bool open);
    State state() const;
    static const char* StateName(State s);
    int Price() const { return winsToOpen > 0 ? winsToOpen : 0; }

    // Closes an open, unused portal whose price the player no longer owns.
    void CheckPortalState();
    // Every portal of the world, inactive ones included, re-checks its state.
    static void CheckAllPortals(World& world);
    void ApplyLoadedState(bool isOpenState, bool hasBeenUsedState);
    void OpenPortalByReward();
    void ActivatePortal();
    void UpdatePortalStatusText();
    void UpdatePortalVisualState();
    void TransitionPortalToUsedState();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void Inspect(PropertyVisitor& v) override;

private:
    void PlayEnterBurst();
    void SetSparkle(bool on, const char* missingWarning);
    void ShowSign(bool visible);
    void SetStatus(const std::string& status);
    void MakePlaneTranslucent();
    void DestroyPlane();
    void Save();

    bool isOpen_ = false;
};

}  // namespace sky
