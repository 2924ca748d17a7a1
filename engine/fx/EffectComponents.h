#pragma once

namespace engine {

class ComponentRegistry;

// Registers the sound, animation and particle components (AudioSource, Animator,
// ParticleEmitter) with their template properties, and the gallery's GalleryEffects;
// RegisterEngineComponents calls it.
void RegisterEffectComponents(ComponentRegistry& registry);

} // namespace engine
