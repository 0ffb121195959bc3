#include "Relief.h"

namespace ferroxart
{
Rgba Rgb::withAlpha (float alpha) const
{
    return { r * alpha, g * alpha, b * alpha, alpha };
}

namespace lighting
{
Vec3 towardsLight()
{
    return Vec3 { -0.48f, -0.56f, 0.68f }.normalised();
}

float diffuse (Vec3 normal)
{
    return juce::jmax (0.0f, normal.dot (towardsLight()));
}

float specular (Vec3 normal, float shininess)
{
    const Vec3 halfway = (towardsLight() + Vec3 { 0.0f, 0.0f, 1.0f }).normalised();
    return std::pow (juce::jmax (0.0f, normal.dot (halfway)), shininess);
}

Rgb paint (Rgb albedo, Vec3 normal, float ambient, float shininess, float highlight)
{
    const float light = ambient + (1.0f - ambient) * diffuse (normal) / towardsLight().z;
    return albedo * light + Rgb::grey (highlight * specular (normal, shininess));
}

Rgb chrome (Vec3 normal)
{
    // Mirror the view ray (straight down the screen) about the normal.
    const Vec3 view { 0.0f, 0.0f, 1.0f };
    const Vec3 reflected = normal * (2.0f * normal.dot (view)) - view;
    const float elevation = reflected.z;

    const Rgb ceiling { 0.80f, 0.83f, 0.88f };
    const Rgb horizon { 0.30f, 0.31f, 0.33f };
    const Rgb floor   { 0.27f, 0.10f, 0.07f };   // the red enclosure the chrome stands on

    Rgb env = elevation > 0.0f ? horizon.mixedWith (ceiling, std::pow (elevation, 0.7f))
                               : horizon.mixedWith (floor, juce::jmin (1.0f, -elevation * 3.0f));

    // A narrow dark band just above the horizon gives chrome its crisp contrast line.
    const float band = std::exp (-std::pow ((elevation - 0.12f) / 0.07f, 2.0f));
    env = env * (1.0f - 0.55f * band);

    // The key light's softbox, sharp core with a broad halo.
    const float facing = juce::jmax (0.0f, reflected.dot (towardsLight()));
    env = env + Rgb::grey (1.1f * std::pow (facing, 60.0f) + 0.25f * std::pow (facing, 6.0f));

    return env;
}
}
}
