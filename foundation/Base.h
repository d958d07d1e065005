#pragma once
#include "engine/core/Behaviour.h"

namespace engine {
class Camera;
class CanvasGroup;
class Image;
class MeshRenderer;
class SpriteRenderer;
class Text;
} // namespace engine

namespace Nimbrel {

/// Reads and writes the visual properties of its object (colour, alpha, position, rotation,
/// scale, fill) whatever component carries them. A probe list tries components in order and uses
/// the first one present; with none, setters do nothing and getters return the neutral value.
/// World-space 3D text is an engine::Text on a world-space canvas, so the UI text entries cover it.
/// Positions: UI elements (with a RectTransform) use the anchored position, others the local one.
class Base : public engine::Behaviour {
public:
    // ---- colour ----
    /// UI text, camera background, UI image, sprite renderer, mesh renderer material; black if none.
    virtual engine::Color GetColor();
    /// Sprite renderer, UI image, mesh renderer material, UI text, camera background.
    virtual void SetColor(const engine::Color& color);
    virtual void SetColor(engine::Camera* camera, const engine::Color& color);
    virtual void SetColor(engine::SpriteRenderer* sprite, const engine::Color& color);
    virtual void SetColor(engine::Image* image, const engine::Color& color);
    /// "_BaseColor" of the renderer's own material, alpha 1.
    virtual void SetColor(engine::MeshRenderer* renderer, const engine::Color& color);
    virtual void SetColor(engine::Text* text, const engine::Color& color);
    /// "_Emission" of the mesh renderer's own material.
    virtual void SetEmissionColor(const engine::Color& color);

    // ---- alpha ----
    /// Sprite renderer, UI image, mesh renderer material, canvas group, UI text; 0 if none.
    virtual float GetFade();
    virtual float GetFade(engine::SpriteRenderer* sprite);
    virtual float GetFade(engine::Image* image);
    virtual float GetFade(engine::Text* text);
    virtual float GetFade(engine::MeshRenderer* renderer);
    virtual float GetFade(engine::CanvasGroup* group);
    /// Canvas group, sprite renderer, UI image, mesh renderer, UI text.
    virtual void SetFade(float fade);
    virtual void SetFade(engine::SpriteRenderer* sprite, float fade);
    virtual void SetFade(engine::Image* image, float fade);
    virtual void SetFade(engine::Text* text, float fade);
    /// Rewrites the material's "_BaseColor" with the new alpha.
    virtual void SetFade(engine::MeshRenderer* renderer, float fade);
    virtual void SetFade(engine::CanvasGroup* group, float fade);

    // ---- position (reference pixels for UI, world units otherwise) ----
    /// UI: anchored position with z = 0; otherwise the local position.
    virtual engine::Vec3 GetPosition();
    virtual float GetPositionX();
    virtual float GetPositionY();
    /// Always the local z.
    virtual float GetPositionZ();
    virtual void SetPosition(const engine::Vec3& position);
    virtual void SetPosition(float x, float y, float z);
    /// Keeps the current z.
    virtual void SetPosition(float x, float y);
    virtual void SetPosition(const engine::Vec2& position);
    virtual void SetPositionX(float x);
    virtual void SetPositionY(float y);
    virtual void SetPositionZ(float z);

    // ---- fill ----
    /// The UI image's fill amount; 0 without an image.
    virtual float GetProgress();
    virtual void SetProgress(float value);

    // ---- rotation (local Euler degrees unless stated) ----
    virtual engine::Vec3 GetRotation();
    virtual float GetRotationX();
    virtual float GetRotationY();
    virtual float GetRotationZ();
    virtual void SetRotation(const engine::Vec3& rotation, bool isWorld = false);
    virtual void SetRotation(float x, float y, float z);
    /// (0, 0, rotation).
    virtual void SetRotation(float rotation);
    virtual void SetRotationX(float x);
    virtual void SetRotationY(float y);
    virtual void SetRotationZ(float z);

    // ---- local scale ----
    /// The x component.
    virtual float GetScale();
    virtual float GetScaleX();
    virtual float GetScaleY();
    virtual float GetScaleZ();
    virtual void SetScale(float scale);
    virtual void SetScale(float x, float y, float z);
    virtual void SetScale(const engine::Vec3& scale);
    virtual void SetScaleX(float x);
    virtual void SetScaleY(float y);
    virtual void SetScaleZ(float z);

    // ---- sprite renderer flips ----
    virtual bool GetFlipX();
    virtual bool GetFlipY();
    virtual void SetFlipX(bool state);
    virtual void SetFlipY(bool state);

protected:
    /// Has a RectTransform.
    bool IsUI() const;
    /// (GetPositionX, GetPositionY, local z).
    engine::Vec3 CurrentPosition();
};

} // namespace Nimbrel
