// The eight player figures 0xa000f000 + i and their low-detail twins
// 0xa000f030 + i: small characters about 0.9 tall facing +z, told apart by
// colour and headgear, on the figure time line of timeline.h.
#include <cmath>
#include <string>

#include "tools/modelgen/content.h"
#include "tools/modelgen/timeline.h"

namespace modelgen {

namespace {

using artkit::Rgb;

// Builds eight characters, each once in fine and once in coarse detail, and animates both with the
// same code. makeFigures has buildParts model six body parts and keeps their ids in these tables;
// figureRig then joins the ids into a rig. The rig's pose function finds the sequence playing at
// time t and lets poseFigure turn, move and scale the parts. The tables hold zeros until
// makeFigures has run, so whoever takes ids from figureParts has to come after it.
FigureParts g_parts[8], g_lowParts[8];

// Heights (y points down): hips, shoulders, neck.
constexpr f32 kHip = -0.26f, kShoulder = -0.47f, kNeck = -0.53f;

// Drawn in the head's own space, with the neck at the origin and the crown of the head at y =
// -0.30. A name that matches none of the tests gets the hood.
void headgear(Mesh& m, const artkit::FigureLook& look, bool fine) {
  const Material main = colour(look.main), second = colour(look.second);
  const int seg = fine ? 10 : 4;
  const std::string g = look.headgear;
  if (g == "cap") {
    sphere(m, main, {0, -0.22f, -0.01f}, {0.175f, 0.11f, 0.175f}, seg, fine ? 4 : 3);
    box(m, main, {-0.13f, -0.24f, 0.1f}, {0.13f, -0.21f, 0.3f});
  } else if (g == "helmet") {
    sphere(m, shiny(main), {0, -0.16f, 0}, {0.2f, 0.19f, 0.2f}, seg, fine ? 5 : 3);
    box(m, second, {-0.15f, -0.2f, 0.14f}, {0.15f, -0.13f, 0.2f});
  } else if (g == "bow") {
    // Each cone has its point at the origin and widens to 0.08. Turned a quarter to either side,
    // the two meet point to point just above the head.
    cylinder(m, second, 0, 0.16f, 0.0f, 0.08f, fine ? 6 : 3, translate(0, -0.33f, 0) * rotateZ(kPi / 2));
    cylinder(m, second, 0, 0.16f, 0.0f, 0.08f, fine ? 6 : 3, translate(0, -0.33f, 0) * rotateZ(-kPi / 2));
  } else if (g == "antenna") {
    cylinder(m, colour(look.second), -0.38f, -0.28f, 0.025f, 0.025f, 4, {}, false);
    sphere(m, colour(1.0f, 0.2f, 0.2f), {0, -0.4f, 0}, {0.05f, 0.05f, 0.05f}, fine ? 6 : 4, 3);
  } else if (g == "hat") {
    cylinder(m, second, -0.3f, -0.27f, 0.28f, 0.28f, seg, {}, true, false);
    cylinder(m, second, -0.46f, -0.3f, 0.14f, 0.14f, seg, {}, true, false);
  } else if (g == "headband") {
    torus(m, second, 0.175f, 0.035f, fine ? seg : 6, fine ? 4 : 3, translate(0, -0.2f, 0));
    box(m, second, {-0.03f, -0.22f, -0.3f}, {0.03f, -0.12f, -0.17f});
  } else if (g == "ears") {
    sphere(m, second, {0.13f, -0.33f, 0}, {0.07f, 0.09f, 0.04f}, fine ? 6 : 4, 3);
    sphere(m, second, {-0.13f, -0.33f, 0}, {0.07f, 0.09f, 0.04f}, fine ? 6 : 4, 3);
  } else {  // hood
    // The ball sits 0.04 back from the head's centre, so the fine model's eyes, which reach z =
    // 0.165, still stand out in front of it.
    sphere(m, main, {0, -0.15f, -0.04f}, {0.21f, 0.21f, 0.2f}, seg, fine ? 5 : 3);
  }
}

// Each limb is modelled round its own joint: head and headgear rise from the neck, arms and legs
// hang down from y = 0. The rig supplies the joint's place, and a turn then swings the part about
// it. Only the body is modelled at its final height.
FigureParts buildParts(Output& out, int i, bool fine) {
  const artkit::FigureLook& look = artkit::figures()[i];
  const Material main = colour(look.main), dark = colour(shade(look.main, 0.6f)), skin = colour(artkit::kSkin);
  const Material shoe = colour(i == 5 ? Rgb{0.9f, 0.9f, 0.9f} : artkit::kDark), eye = colour(artkit::kDark);
  const std::string tag = "figure" + std::to_string(i) + (fine ? "" : "-low");
  FigureParts p;
  Mesh body;
  if (fine) {
    sphere(body, main, {0, -0.37f, 0}, {0.17f, 0.17f, 0.14f}, 8, 6);
  } else {
    box(body, main, {-0.15f, -0.52f, -0.12f}, {0.15f, -0.22f, 0.12f});
  }
  p.body = out.part(tag + "-body", body);

  Mesh head;
  if (fine) {
    sphere(head, skin, {0, -0.14f, 0}, {0.17f, 0.16f, 0.16f}, 10, 7);
    // The head's surface lies at about z = 0.146 here, so roughly half of each eye stands out.
    sphere(head, eye, {0.065f, -0.16f, 0.145f}, {0.03f, 0.045f, 0.02f}, 6, 3);
    sphere(head, eye, {-0.065f, -0.16f, 0.145f}, {0.03f, 0.045f, 0.02f}, 6, 3);
  } else {
    sphere(head, skin, {0, -0.14f, 0}, {0.17f, 0.16f, 0.16f}, 6, 3);
    // A single dark band stands for both eyes. It lies at z = 0.16, as far forward as the head
    // reaches, so the head does not swallow it.
    quad(head, eye, {-0.1f, -0.19f, 0.16f}, {0.1f, -0.19f, 0.16f}, {0.1f, -0.14f, 0.16f}, {-0.1f, -0.14f, 0.16f}, {0, 0, 1});
  }
  // Headgear becomes part of the head's mesh, so it follows the head's turns without a rig part of
  // its own.
  headgear(head, look, fine);
  p.head = out.part(tag + "-head", head);

  // Side 0 is left and 1 is right. The meshes are the same for both, but each is filed under its
  // own name.
  for (int side = 0; side < 2; ++side) {
    Mesh arm;
    if (fine) {
      cylinder(arm, main, 0, 0.16f, 0.05f, 0.04f, 6, {}, false);
      sphere(arm, skin, {0, 0.19f, 0}, {0.06f, 0.06f, 0.06f}, 6, 4);
    } else {
      box(arm, main, {-0.04f, 0, -0.04f}, {0.04f, 0.2f, 0.04f}, {}, true);
    }
    (side ? p.armR : p.armL) = out.part(tag + (side ? "-arm-r" : "-arm-l"), arm);
    Mesh leg;
    if (fine) {
      cylinder(leg, dark, 0, 0.2f, 0.055f, 0.05f, 6, {}, false);
      // The sole is 0.26 below the joint and the hips are at -0.26, so the figure stands exactly
      // on y = 0. Leg length and kHip have to change together.
      box(leg, shoe, {-0.065f, 0.19f, -0.06f}, {0.065f, 0.26f, 0.13f});
    } else {
      box(leg, dark, {-0.05f, 0, -0.05f}, {0.05f, 0.19f, 0.05f});
      box(leg, shoe, {-0.065f, 0.19f, -0.06f}, {0.065f, 0.26f, 0.13f});
    }
    (side ? p.legR : p.legL) = out.part(tag + (side ? "-leg-r" : "-leg-l"), leg);
  }
  return p;
}

}  // namespace

// Sets only what the sequence moves and leaves the other fields alone, so the caller has to pass p
// in its rest pose, with an entry for each index named in b.
void poseFigure(const Biped& b, u32 seq, f32 u, std::vector<PartPose>& p) {
  using namespace figure;
  const f32 cyc = std::sin(2 * kPi * u);
  // A part with index -1 is given a throwaway pose, so the cases below can write to it without
  // checks. It is static because the references outlive the call; what it holds means nothing.
  auto at = [&](int i) -> PartPose& {
    static PartPose spare;
    return i >= 0 ? p[i] : spare;
  };
  PartPose &body = at(b.body), &head = at(b.head), &armL = at(b.armL), &armR = at(b.armR), &legL = at(b.legL),
           &legR = at(b.legR);
  // Each arm swings against the leg on its own side. The bob takes the sine's absolute value and
  // so rises twice a cycle, once a step, highest when the legs are furthest apart.
  auto stride = [&](f32 legs, f32 arms, f32 bob, f32 lean) {
    legL.turn.x = legs * cyc;
    legR.turn.x = -legs * cyc;
    armL.turn.x = -arms * cyc;
    armR.turn.x = arms * cyc;
    body.move.y = -bob * std::fabs(std::sin(2 * kPi * u));
    body.turn.x = -lean;
  };
  switch (seq) {
    case kIdle:
      body.size.y = 1 + 0.025f * std::sin(2 * kPi * u);
      armL.turn.z = 0.12f + 0.05f * std::sin(2 * kPi * u);
      armR.turn.z = -armL.turn.z;
      break;
    case kSlowWalk: stride(0.45f, 0.35f, 0.03f, 0.0f); break;
    case kWalk: stride(0.65f, 0.55f, 0.04f, 0.08f); break;
    case kRun: stride(0.95f, 0.9f, 0.05f, 0.25f); break;
    case kSlide:
      // Both arms add the same 0.2 x cyc instead of mirroring it, so they tip together like a
      // balancing pole: 1.5 and -1.1 at u = 0.25.
      armL.turn.z = 1.3f + 0.2f * cyc;
      armR.turn.z = -1.3f + 0.2f * cyc;
      legL.turn.z = 0.25f;
      legR.turn.z = -0.25f;
      body.turn.z = 0.12f * cyc;
      break;
    case kSkid:
      body.turn.x = 0.35f * std::sin(kPi * u);
      legL.turn.x = legR.turn.x = 0.5f * std::sin(kPi * u);
      // Takes back the slight outward spread that figureRig gives the arms at rest.
      armL.turn.z = armR.turn.z = 0;
      armL.turn.x = armR.turn.x = 1.2f * std::sin(kPi * u);
      break;
    case kIdleLook:
      head.turn.y = 0.8f * std::sin(2 * kPi * u);
      break;
    case kIdleWave:
      armR.turn.z = -2.6f * ease(u, 0, 0.15f) * (1 - ease(u, 0.85f, 1));
      // Four shakes over the whole of u, faded in from 0.1 to 0.2 and out from 0.8 to 0.9, so the
      // arm does not shake at the start and end of its lift.
      armR.turn.x = 0.3f * std::sin(8 * kPi * u) * ease(u, 0.1f, 0.2f) * (1 - ease(u, 0.8f, 0.9f));
      head.turn.z = 0.15f * std::sin(2 * kPi * u);
      break;
    case kIdleStretch: {
      const f32 up = std::sin(kPi * u);
      armL.turn.z = 2.8f * up;
      armR.turn.z = -2.8f * up;
      body.size.y = 1 + 0.1f * up;
      head.turn.x = -0.3f * up;
      break;
    }
    case kKickWindUp:
      legR.turn.x = -0.9f * ease(u, 0, 1);
      armL.turn.x = 0.5f * ease(u, 0, 1);
      body.turn.x = 0.1f * ease(u, 0, 1);
      break;
    case kKickFollow:
      // Picks up exactly where the wind-up ends (leg -0.9, arm 0.5, body 0.1). The leg swings to
      // -0.9 + 2.2 = 1.3 by u = 0.4, and the last term brings it back to 0, as it does for arm and
      // body. Changing one number breaks the join or the return to rest.
      legR.turn.x = -0.9f + 2.2f * ease(u, 0, 0.4f) - 1.3f * ease(u, 0.5f, 1);
      armL.turn.x = 0.5f - 1.0f * ease(u, 0, 0.4f) + 0.5f * ease(u, 0.5f, 1);
      body.turn.x = 0.1f - 0.3f * ease(u, 0, 0.4f) + 0.2f * ease(u, 0.5f, 1);
      break;
    case kThrow:
      // Wind-up to 13.1 s (u 1/6), the swing, then back to rest.
      armR.turn.x = -2.6f * ease(u, 0, 1.0f / 6) + 3.8f * ease(u, 1.0f / 6, 0.45f) - 1.2f * ease(u, 0.6f, 1);
      // The three amounts cancel out, 0.2 - 0.45 + 0.25 = 0, as do the arm's -2.6 + 3.8 - 1.2, so
      // the throw ends at rest.
      body.turn.x = 0.2f * ease(u, 0, 1.0f / 6) - 0.45f * ease(u, 1.0f / 6, 0.45f) + 0.25f * ease(u, 0.6f, 1);
      armL.turn.x = 0.6f * std::sin(kPi * u);
      break;
    case kJump: {
      // The jump has three stretches: crouch up to u = 0.15, flight up to 0.85, then landing. Each
      // is half a sine wave that is zero at both ends, so one passes into the next without a jerk.
      const f32 crouch = std::sin(kPi * std::min(1.0f, u / 0.15f)) * (u < 0.15f ? 1 : 0);
      const f32 air = u < 0.15f || u > 0.85f ? 0 : std::sin(kPi * (u - 0.15f) / 0.7f);
      const f32 land = u > 0.85f ? std::sin(kPi * (u - 0.85f) / 0.15f) : 0;
      body.size.y = 1 - 0.15f * crouch - 0.15f * land;
      body.size.x = body.size.z = 1 + 0.08f * (crouch + land);
      body.move.y = -0.45f * air;
      armL.turn.z = 2.4f * air;
      armR.turn.z = -2.4f * air;
      legL.turn.x = 0.5f * air;
      legR.turn.x = -0.3f * air;
      break;
    }
    case kDeathFall: {
      const f32 f = ease(u, 0, 0.45f);
      // The body is down at 1.5 radians by u = 0.45, lifts back to 1.38 in a small bounce, and
      // lies still from 0.7 on.
      body.turn.x = 1.5f * f - 0.12f * std::sin(kPi * ease(u, 0.45f, 0.7f));
      armL.turn.z = 1.4f * f;
      armR.turn.z = -1.4f * f;
      legL.turn.z = 0.3f * f;
      legR.turn.z = -0.3f * f;
      head.turn.y = 0.4f * f;
      break;
    }
    case kDeathSpin:
      // The square makes the spin start slowly and speed up, to two and a half turns at the end.
      // The body has faded out entirely by u = 0.95.
      body.turn.y = 5 * kPi * u * u;
      body.move.y = -1.2f * ease(u, 0.2f, 1);
      body.size = V3{1, 1, 1} * (1 - 0.7f * ease(u, 0.3f, 1));
      body.opacity = 1 - ease(u, 0.5f, 0.95f);
      armL.turn.z = 1.5f;
      armR.turn.z = -1.5f;
      break;
    case kDeathSquash: {
      const f32 f = ease(u, 0, 0.12f);
      // Flattened to 0.14 of its height and half as wide again by u = 0.12, then held for the rest
      // of the sequence.
      body.size = {1 + 0.5f * f, 1 - 0.86f * f, 1 + 0.5f * f};
      armL.turn.z = 1.5f * f;
      armR.turn.z = -1.5f * f;
      break;
    }
    case kCheerJump: {
      // Three hops, since the absolute value turns each half wave into one. The arms go through
      // one full swing per hop.
      const f32 hop = std::fabs(std::sin(3 * kPi * u));
      body.move.y = -0.2f * hop;
      armL.turn.z = 2.7f;
      armR.turn.z = -2.7f;
      armL.turn.x = armR.turn.x = 0.2f * std::sin(6 * kPi * u);
      break;
    }
    case kCheerSpin:
      // Exactly one turn, so the figure ends up facing the way it started.
      body.turn.y = 2 * kPi * ease(u, 0.1f, 0.9f);
      armL.turn.z = 1.5f;
      armR.turn.z = -1.5f;
      body.move.y = -0.08f * std::sin(kPi * u);
      break;
    case kCheerWave:
      armL.turn.z = 2.5f + 0.4f * std::sin(6 * kPi * u);
      armR.turn.z = -2.5f + 0.4f * std::sin(6 * kPi * u);
      body.turn.z = 0.12f * std::sin(6 * kPi * u);
      break;
    case kCheerPump: {
      const f32 pump = std::fabs(std::sin(4 * kPi * u));
      armR.turn.z = -1.2f - 1.6f * pump;
      armR.turn.x = 0;
      body.move.y = -0.1f * pump;
      head.turn.x = -0.3f * pump;
      break;
    }
    case kIntroWave:
      armR.turn.z = -2.5f + 0.45f * std::sin(2 * kPi * u);
      armL.turn.z = 0.15f;
      head.turn.z = 0.1f * std::sin(2 * kPi * u);
      break;
    // A sequence without a case leaves the pose as it came in.
    default: break;
  }
}

Rig figureRig(const FigureParts& parts) {
  Rig rig;
  // The order matters: the pose function below addresses parts by these positions. Everything but
  // the body has part 0 as its parent, so moving or turning the body carries the whole figure
  // along.
  rig.parts = {
      {parts.body, -1, {0, 0, 0}},
      {parts.head, 0, {0, kNeck, 0}},
      {parts.armL, 0, {-0.2f, kShoulder, 0}},
      {parts.armR, 0, {0.2f, kShoulder, 0}},
      {parts.legL, 0, {-0.08f, kHip, 0}},
      {parts.legR, 0, {0.08f, kHip, 0}},
  };
  rig.sequences = figure::sequences();
  rig.duration = figure::kDuration;
  rig.pose = [](f32 t, std::vector<PartPose>& p, std::vector<V3>&) {
    f32 u;
    // Between sequences there is no match and s is null; the figure then just stands with its arms
    // slightly out. u is read only when a sequence was found.
    const Sequence* s = sequenceAt(figure::sequences(), t, u);
    // Set before poseFigure so that a sequence can override it. The walks leave turn.z alone and
    // keep this spread.
    p[2].turn.z = 0.12f;
    p[3].turn.z = -0.12f;
    if (s) poseFigure(Biped{0, 1, 2, 3, 4, 5}, s->id, u, p);
  };
  return rig;
}

// No range check: figure has to be 0 to 7. It gives the fine set, not the coarse one.
const FigureParts& figureParts(int figure) { return g_parts[figure]; }

// Both versions go through the same figureRig, so they share joints and timing and differ only in
// their meshes.
void makeFigures(Output& out) {
  for (int i = 0; i < 8; ++i) {
    g_parts[i] = buildParts(out, i, true);
    g_lowParts[i] = buildParts(out, i, false);
    out.sprite(0xa000f000 + i, "figure" + std::to_string(i), figureRig(g_parts[i]));
    out.sprite(0xa000f030 + i, "figure" + std::to_string(i) + "-low", figureRig(g_lowParts[i]));
  }
}

}  // namespace modelgen
