#pragma once
#include "engine/ui/Sprite.h"
#include "foundation/Tweener.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Mesh;
class Texture;
struct UiMaterial;
} // namespace engine

namespace Nimbrel {

/// The component base of almost every game class: visual accessors (Base), sequences (Tweener)
/// and the activation, physics, sprite, size and renderer utilities of its object.
///
/// Physics acts on the object's engine::Rigidbody. There is no 2D physics: the 2D-body forms act
/// on that same 3D body (a 2D angular velocity is the z component; a 2D gravity scale is 0 or 1
/// through the gravity flag; a 2D body type maps kinematic and static to kinematic).
class Node : public Tweener {
public:
    /// Body types of a 2D body, mapped onto the 3D body's kinematic flag.
    enum class BodyType { Dynamic, Kinematic, Static };

    bool isPaused = false;

    virtual void Activate();
    virtual void Deactivate();
    /// Camera field of view, degrees.
    virtual void SetField(float value);
    virtual float GetField();
    virtual void SetRenderTexture(std::shared_ptr<engine::Texture> texture);
    /// Editor-only visibility flags: nothing to do at run time.
    virtual void ShowInHierarchy();
    virtual void HideInHierarchy();
    /// Sprite renderer material.
    virtual void SetMaterial(std::shared_ptr<engine::Material> material);
    /// UI image material (not owned).
    virtual void SetMaterial(const engine::UiMaterial* material);
    /// Shared mesh of the mesh filter (the engine has no mesh collider).
    virtual void SetMesh(std::shared_ptr<engine::Mesh> mesh);
    /// The Node on the parent object, or null.
    virtual Node* GetParent();
    /// Under `parent`'s object, or a scene root when null; `position` keeps the world position.
    virtual void SetParent(Node* parent, bool position);
    virtual void SetLayer(int layer);
    /// Sprite renderer (its uv rect and size; the texture is kept) and UI image. A sprite named
    /// "white-square" or null is ignored.
    virtual void SetSprite(const engine::SpritePtr& sprite);
    /// A texture as the sprite: the sprite renderer's texture, a whole-texture sprite on the image.
    virtual void SetSprite(const std::shared_ptr<engine::Texture>& texture);
    /// An icon of the icon cache by key, else a toolkit sprite by name (engine::UiSprites).
    virtual void SetSprite(std::string_view path);
    /// "_BaseMap" of the mesh renderer's own material.
    virtual void SetTexture(std::shared_ptr<engine::Texture> texture);
    /// An icon of the icon cache by key.
    virtual void SetTexture(std::string_view path);
    virtual std::string GetName();
    virtual void SetName(std::string_view name);
    /// Pauses own sequences, then every active Node below; nothing when already paused.
    virtual void Pause();
    virtual void Resume();

    // ---- physics body (world units per second) ----
    virtual engine::Vec3 GetVelocity();
    virtual float GetVelocityX();
    virtual float GetVelocityY();
    virtual float GetVelocityZ();
    virtual void SetVelocity(const engine::Vec3& velocity);
    virtual void SetVelocity(float x, float y, float z);
    /// Keeps z.
    virtual void SetVelocity(float x, float y);
    virtual void SetVelocityX(float x);
    virtual void SetVelocityY(float y);
    virtual void SetVelocityZ(float z);
    /// Radians per second.
    virtual engine::Vec3 GetAngularVelocity();
    virtual void SetAngularVelocity(const engine::Vec3& velocity);
    /// The 2D form: about z.
    virtual void SetAngularVelocity(float velocity);
    virtual void SetForce(float x, float y, float z);
    /// A push away from `position` falling linearly to 0 at `radius`, applied at the body's centre.
    virtual void SetExplosionForce(const engine::Vec3& position, float radius, float power);
    virtual void SetTorque(float x, float y, float z);
    virtual BodyType GetBodyType();
    virtual void SetBodyType(BodyType type);
    virtual bool GetGravity();
    virtual void SetGravity(bool gravity);
    virtual float GetGravityScale();
    virtual void SetGravityScale(float scale);
    virtual bool GetKinematic();
    virtual void SetKinematic(bool kinematic);
    /// The inverse of the kinematic flag.
    virtual bool GetSimulate();
    virtual void SetSimulate(bool simulate);
    virtual void DisableSimulations();
    virtual void EnableSimulations();
    virtual void ResetVelocity();

    // ---- renderers and sizes ----
    virtual void EnableShadow();
    virtual void DisableShadow();
    /// World bounds size of the mesh renderer; zero without one.
    virtual engine::Vec3 GetSize();
    /// Sprite renderer size (world units), else rectangle size (reference pixels).
    virtual float GetWidth();
    virtual float GetHeight();
    /// Times GetScale().
    virtual float GetWidthScaled();
    virtual float GetHeightScaled();
    virtual void SetSize(float width, float height);
    virtual void SetWidth(float width);
    virtual void SetHeight(float height);
    virtual void EnableTrail(bool clear);
    virtual void DisableTrail();
    virtual void ClearTrail();
    /// Mesh renderer enabled flag.
    virtual void SetVisible(bool visible);

protected:
    /// Clears isPaused. Overrides call it first.
    void OnEnable() override;
    /// Stops and forgets every sequence without completing it.
    void OnDisable() override;

private:
    engine::Vec2 Size2();
};

} // namespace Nimbrel
