// Gamma of the Direct3D 7 back end: a ramp from brightness and gamma, set
// where the window system offers a gamma ramp.

#include <algorithm>
#include <cmath>

#include "graphics/d3d7/dx7_backend.h"
#include "platform/video/gamma_ramp.h"

void ZXdx7GammaRamp(i32 brightness, i32 gamma, u16* ramp) {
  const double offset = brightness * 0.0001;
  const double exponent = 1.0 - (gamma - 1) / 600.0;
  for (int i = 0; i < 256; ++i) {
    const double v = (std::pow(i / 255.0, exponent) * (1.0 - offset) + offset) * 65535.0 + 1e-7;  // whole values stay whole
    ramp[i] = static_cast<u16>(std::clamp(static_cast<i64>(v), i64{0}, i64{65535}));
  }
}

i32 ZXdx7HasGamma() { return ZXdx7.gammaControl ? 3 : 0; }

void ZXdx7GetGamma(i32* brightness, i32* gamma) {
  if (!ZXdx7.gammaControl) return;
  *brightness = ZXdx7.brightness;
  *gamma = ZXdx7.gamma;
}

void ZXdx7SetGamma(i32 brightness, i32 gamma) {
  if (!ZXdx7.gammaControl) return;
  if (gamma == ZXgammaKeep) gamma = ZXdx7.gamma;
  else if (brightness == ZXdx7.brightness && gamma == ZXdx7.gamma) return;
  ZXdx7.brightness = brightness;
  ZXdx7.gamma = gamma;
  u16 ramp[256];
  ZXdx7GammaRamp(brightness, gamma, ramp);
  PLgammaSetRamp(ZXdx7.window, ramp, ramp, ramp);
}
