/*
 * Computes world poses on request by walking up the parent chain; nothing is cached, so a world
 * read costs one step per ancestor. World setters convert into the parent's space and store local
 * values. The pose setters end in Touch, which gives the transform a fresh stamp and reports
 * watched transforms in its subtree to the world.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace sky {

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}
int Transform::childCount() const { return static_cast<int>(owner_->children().size()); }
Transform* Transform::GetChild(int index) const {
    const auto& c = owner_->children();
    if (index < 0 || index >= static_cast<int>(c.size())) return nullptr;
    return &c[index]->transform();
}
Transform* Transform::Find(std::string_view path) const {
    GameObject* g = owner_->Find(path);
    return g ? &g->transform() : nullptr;
}
void Transform::SetParent(Transform* p, bool worldPositionStays) {
    owner_->SetParent(p ? &p->gameObject() : nullptr, worldPositionStays);
}

namespace {
// Stamps of every transform of the process come from one counter, so a fresh stamp is newer
// than any stamp on whatever chain a transform is moved into.
uint64_t g_lastStamp = 0;
}  // namespace

Transform::Transform(GameObject& owner) : owner_(&owner), stamp_(++g_lastStamp) {}

// With stamps of 4 here, 9 on the parent and 6 above it, the version is 9.
uint64_t Transform::version() const {
    uint64_t v = stamp_;
    for (const GameObject* p = owner_->parent(); p; p = p->parent()) v = std::max(v, p->transform().stamp_);
    return v;
}

void Transform::AddWatcher() {
    ++watchers_;
    MarkWatchedBelow();
}

// Stops at the first marked transform, relying on its ancestors being marked already.
void Transform::MarkWatchedBelow() {
    for (Transform* t = this; t && !t->watchedBelow_; t = t->parent()) t->watchedBelow_ = true;
}

void Transform::Touch() {
    stamp_ = ++g_lastStamp;
    if (watchedBelow_) ListWatchedBelow();
}

void Transform::ListWatchedBelow() {
    // The flag keeps one entry per transform until World::TakeMovedTransforms clears it.
    if (watchers_ > 0 && !movedListed_) {
        movedListed_ = true;
        owner_->world().NoteMovedTransform(*this);
    }
    for (GameObject* c : owner_->children())
        if (c->transform().watchedBelow_) c->transform().ListWatchedBelow();
}

void Transform::SetLocalPosition(const Vec3& p) { localPosition_ = p; Touch(); }
// Normalizing keeps repeated products from drifting away from a pure rotation.
void Transform::SetLocalRotation(const Quat& q) { localRotation_ = glm::normalize(q); Touch(); }
void Transform::SetLocalScale(const Vec3& s) { localScale_ = s; Touch(); }

// Scales, then rotates, then translates. With scale 2, 90 degrees about Z and offset (5,0,0), the
// point (1,0,0) becomes (2,0,0), (0,2,0), then (5,2,0).
static Mat4 Trs(const Vec3& p, const Quat& r, const Vec3& s) {
    Mat4 m = glm::mat4_cast(r);
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vec4(p, 1);
    return m;
}

Mat4 Transform::localToWorldMatrix() const {
    Mat4 m = Trs(localPosition_, localRotation_, localScale_);
    for (Transform* p = parent(); p; p = p->parent()) m = Trs(p->localPosition_, p->localRotation_, p->localScale_) * m;
    return m;
}

Vec3 Transform::position() const {
    Transform* p = parent();
    if (!p) return localPosition_;
    return p->TransformPoint(localPosition_);
}

Quat Transform::rotation() const {
    Quat q = localRotation_;
    for (Transform* p = parent(); p; p = p->parent()) q = p->localRotation_ * q;
    return q;
}

// Multiplies scales per axis and ignores rotations between levels, so it is approximate under
// rotated, unevenly scaled parents.
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (Transform* p = parent(); p; p = p->parent()) s *= p->localScale_;
    return s;
}

void Transform::SetPosition(const Vec3& pos) {
    Transform* p = parent();
    SetLocalPosition(p ? p->InverseTransformPoint(pos) : pos);
}

// World rotation is parent times local, so the parent's inverse goes on the left.
void Transform::SetRotation(const Quat& q) {
    Transform* p = parent();
    SetLocalRotation(p ? glm::inverse(p->rotation()) * q : q);
}

// Writes both fields before a single Touch, so one move makes one stamp and one walk.
void Transform::SetPositionAndRotation(const Vec3& pos, const Quat& q) {
    Transform* p = parent();
    localPosition_ = p ? p->InverseTransformPoint(pos) : pos;
    localRotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * q : q);
    Touch();
}

// The fourth component decides whether translation applies: 1 for points, 0 for vectors.
Vec3 Transform::TransformPoint(const Vec3& pt) const { return Vec3(localToWorldMatrix() * Vec4(pt, 1)); }
Vec3 Transform::InverseTransformPoint(const Vec3& pt) const { return Vec3(worldToLocalMatrix() * Vec4(pt, 1)); }
Vec3 Transform::TransformVector(const Vec3& v) const { return Vec3(localToWorldMatrix() * Vec4(v, 0)); }
Vec3 Transform::InverseTransformVector(const Vec3& v) const { return Vec3(worldToLocalMatrix() * Vec4(v, 0)); }

void Transform::LookAt(const Vec3& target, const Vec3& up) {
    Vec3 d = target - position();
    // A target at this position gives no direction; the rotation stays as it is.
    if (glm::length(d) < 1e-6f) return;
    SetRotation(math::LookRotation(d, up));
}

void Transform::Rotate(const Vec3& eulerDeg, Space space) {
    Quat r = math::Euler(eulerDeg);
    // Multiplying on the right turns about the transform's own axes, on the left about the
    // world's.
    if (space == Space::Self) SetLocalRotation(localRotation_ * r);
    else SetRotation(r * rotation());
}

void Transform::Rotate(const Vec3& axis, float deg, Space space) {
    Quat r = math::AngleAxis(deg, axis);
    if (space == Space::Self) SetLocalRotation(localRotation_ * r);
    else SetRotation(r * rotation());
}

void Transform::Translate(const Vec3& delta, Space space) {
    // Moves along the rotated axes; scale doesn't stretch the distance.
    if (space == Space::Self) SetPosition(position() + TransformDirection(delta));
    else SetPosition(position() + delta);
}

}  // namespace sky
