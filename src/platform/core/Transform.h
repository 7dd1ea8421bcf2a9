#pragma once
#include <cstdint>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace sky {

class GameObject;

enum class Space { Self, World };

// Pose of one game object. The hierarchy itself lives on GameObject; parent() and
// GetChild() are conveniences over it. World values are computed from the chain.
class Transform : public Object {
public:
    explicit Transform(GameObject& owner);

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const;
    int childCount() const;
    Transform* GetChild(int index) const;
    Transform* Find(std::string_view path) const;
    // worldPositionStays keeps the world pose; otherwise the local values are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    void SetLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const { return math::EulerAngles(localRotation_); }
    void SetLocalEulerAngles(const Vec3& deg) { SetLocalRotation(math::Euler(deg)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    void SetPositionAndRotation(const Vec3& p, const Quat& q);
    Vec3 eulerAngles() const { return math::EulerAngles(rotation()); }
    void SetEulerAngles(const Vec3& deg) { SetRotation(math::Euler(deg)); }

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    void SetForward(const Vec3& f) { SetRotation(math::LookRotation(f)); }

    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }
    Vec3 TransformVector(const Vec3& v) const;
    Vec3 InverseTransformVector(const Vec3& v) const;

    void LookAt(const Vec3& target, const Vec3& up = Vec3(0, 1, 0));
    void Rotate(const Vec3& eulerDeg, Space space = Space::Self);
    void Rotate(const Vec3& axis, float deg, Space space = Space::Self);
    void Translate(const Vec3& delta, Space space = Space::Self);

    // Changes whenever this transform's world pose may have changed (its own
    // setters or an ancestor's). Physics uses it to notice teleports.
    uint64_t version() const;
    // Physics watches the transforms of its colliders: while watched, a change lists the
    // transform (once) in its world's moved list until physics takes the list.
    void AddWatcher();
    void RemoveWatcher() {
        if (watchers_ > 0) --watchers_;
    }

private:
    friend class GameObject;
    friend class World;
    // A change stamps only this transform: a descendant's version is the newest stamp on its
    // chain, so moving a limb costs the same whatever hangs below it. Only subtrees that hold
    // (or once held) a watched transform are walked, to list those.
    void Touch();
    void ListWatchedBelow();
    // Marks this transform and its ancestors as holding a watched transform.
    void MarkWatchedBelow();
    GameObject* owner_;
    Vec3 localPosition_{0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1};
    uint64_t stamp_;
    uint32_t watchers_ = 0;
    bool movedListed_ = false;
    bool watchedBelow_ = false;  // sticky: never cleared, a stale mark only costs a walk
};

}  // namespace sky
