#pragma once

#include <cmath>

#include "Raster.h"

namespace ferroxart
{
/** A small 3-D vector: x to the right, y down the picture, z out of the screen towards the viewer. */
struct Vec3
{
    float x = 0.0f, y = 0.0f, z = 0.0f;

    Vec3 operator+ (Vec3 o) const    { return { x + o.x, y + o.y, z + o.z }; }
    Vec3 operator- (Vec3 o) const    { return { x - o.x, y - o.y, z - o.z }; }
    Vec3 operator* (float s) const   { return { x * s, y * s, z * s }; }
    float dot (Vec3 o) const         { return x * o.x + y * o.y + z * o.z; }
    float length() const             { return std::sqrt (dot (*this)); }
    Vec3 normalised() const          { const float l = length(); return l > 0.0f ? *this * (1.0f / l) : Vec3 { 0.0f, 0.0f, 1.0f }; }
};

/** A linear colour without alpha; values may exceed 1 before they are clipped. */
struct Rgb
{
    float r = 0.0f, g = 0.0f, b = 0.0f;

    static Rgb fromColour (juce::Colour c)   { return { c.getFloatRed(), c.getFloatGreen(), c.getFloatBlue() }; }
    static Rgb grey (float v)                { return { v, v, v }; }

    Rgb operator+ (Rgb o) const      { return { r + o.r, g + o.g, b + o.b }; }
    Rgb operator* (Rgb o) const      { return { r * o.r, g * o.g, b * o.b }; }
    Rgb operator* (float s) const    { return { r * s, g * s, b * s }; }

    /** Linear blend: t = 0 gives this colour, t = 1 the other. */
    Rgb mixedWith (Rgb o, float t) const { return { r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t }; }

    Rgba withAlpha (float alpha) const;
};

/** One light for every picture: a soft key light above and to the top-left of the pedal.

    Everything on screen (box, knobs, switch, LED) is shaded with this so the light never
    disagrees between pictures; shadows therefore always fall to the bottom-right.
*/
namespace lighting
{
    /** Unit vector pointing from the surface towards the light. */
    Vec3 towardsLight();

    /** Surface normal from the slopes of a height field (height in pixels per pixel). */
    inline Vec3 normalFromSlopes (float dhdx, float dhdy)   { return Vec3 { -dhdx, -dhdy, 1.0f }.normalised(); }

    /** Normal of a height function by central differences around (x, y). */
    template <typename HeightFunction>
    Vec3 normalOf (HeightFunction&& height, float x, float y, float step = 0.35f)
    {
        const float dx = (height (x + step, y) - height (x - step, y)) / (2.0f * step);
        const float dy = (height (x, y + step) - height (x, y - step)) / (2.0f * step);
        return normalFromSlopes (dx, dy);
    }

    /** Lambert term: how squarely the surface faces the light, 0 to 1. */
    float diffuse (Vec3 normal);

    /** Blinn-Phong highlight towards a viewer looking straight down. */
    float specular (Vec3 normal, float shininess);

    /** Painted or anodised surface: coloured diffuse light plus a white highlight. */
    Rgb paint (Rgb albedo, Vec3 normal, float ambient, float shininess, float highlight);

    /** Polished chrome: the studio around the pedal mirrored in the surface (bright softbox at the
        top-left, a dark horizon band, a warm dim floor), which is what makes chrome read as chrome. */
    Rgb chrome (Vec3 normal);
}
}
