/*
 * Samples a rig's pose function over time and writes the result as sprite text. pictureTimes picks
 * the times; spriteText poses the rig at each one and turns every visible part into ops for the
 * text and a matrix for the bounding box. Both must describe the same transform, so the order in
 * local and the order of the op calls have to change together. Parents must come before their
 * children in rig.parts, because numbers and matrices are built in one forward pass.
 */
#include "tools/modelgen/rig.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace modelgen {

std::vector<f32> pictureTimes(const Rig& rig) {
  std::vector<f32> times = {0};
  for (const Sequence& s : rig.sequences) {
    // The small subtraction stops rounding from adding a step: 1.5 s at 0.05 gives 30 steps even
    // if the quotient lands just above 30. Other lengths get slightly shorter steps, so both ends
    // are sampled.
    const int steps = std::max(1, static_cast<int>(std::ceil((s.last - s.first) / rig.step - 1e-4f)));
    for (int i = 0; i <= steps; ++i) times.push_back(s.first + (s.last - s.first) * i / steps);
  }
  std::sort(times.begin(), times.end());
  std::vector<f32> unique;
  // Merges near-equal times, such as the leading 0 and a sequence that starts at 0.
  for (f32 t : times)
    if (unique.empty() || t - unique.back() > 1e-4f) unique.push_back(t);
  return unique;
}

namespace {

// Appends nothing when the value is at rest, which is 0 for offsets and turns but 1 for scales.
void op(std::string& out, const char* name, f32 value, f32 rest) {
  if (std::fabs(value - rest) < 1e-5f) return;
  char buf[32];
  std::snprintf(buf, sizeof buf, " %s=%.4f", name, value);
  out += buf;
}

// The transform of a part's own pose, as the sprite's ops build it.
Xf local(const RigPart& p, const PartPose& pose) {
  return translate(p.pivot + pose.move) * rotateY(pose.turn.y) * rotateX(pose.turn.x) * rotateZ(pose.turn.z) *
         scale(pose.size);
}

}  // namespace

std::string spriteText(const Rig& rig, const std::string& comment, const PartBounds& bounds) {
  std::string body;
  V3 low = {1e30f, 1e30f, 1e30f}, high = {-1e30f, -1e30f, -1e30f};
  const std::vector<f32> times = pictureTimes(rig);
  char buf[160];
  std::vector<u32> slots;  // object table
  std::vector<int> slotOf(rig.parts.size());
  for (size_t i = 0; i < rig.parts.size(); ++i) {
    // Parts showing the same object share one slot: a sky and six equal bombs need only slots 0
    // and 1.
    auto it = std::find(slots.begin(), slots.end(), rig.parts[i].object);
    if (it == slots.end()) {
      slots.push_back(rig.parts[i].object);
      it = slots.end() - 1;
    }
    slotOf[i] = static_cast<int>(it - slots.begin());
  }
  std::vector<PartPose> poses(rig.parts.size());
  std::vector<V3> markers(rig.markers.size());
  for (size_t k = 0; k <= times.size(); ++k) {
    const bool closing = k == times.size();
    const f32 time = closing ? rig.duration : times[k];
    // No closing picture if the last sampled time already reaches the duration.
    if (closing && time - times.back() < 1e-4f) break;
    // Poses and markers restart from rest for each picture, so nothing carries over from the one
    // before.
    std::fill(poses.begin(), poses.end(), PartPose{});
    for (size_t m = 0; m < markers.size(); ++m) markers[m] = rig.markers[m].at;
    if (!closing) rig.pose(time, poses, markers);
    std::snprintf(buf, sizeof buf, "picture %.4f\n", time);
    body += buf;
    if (closing) continue;  // the closing picture is never drawn
    std::vector<int> index(rig.parts.size(), -1);  // picture part number, -1 left out
    std::vector<Xf> world(rig.parts.size());
    int count = 0;
    for (size_t i = 0; i < rig.parts.size(); ++i) {
      const RigPart& p = rig.parts[i];
      const PartPose& pose = poses[i];
      // A skipped parent keeps index -1, which passes the hiding on to any depth.
      if (pose.hidden || (p.parent >= 0 && index[p.parent] < 0)) continue;
      index[i] = count++;
      world[i] = (p.parent >= 0 ? world[p.parent] : Xf{}) * local(p, pose);
      std::string line = "part " + std::to_string(slotOf[i]);
      // Numbers count only this picture's visible parts, from 1: with part 0 hidden, part 1 has
      // index 0 and its child writes parent=1.
      if (p.parent >= 0) line += " parent=" + std::to_string(index[p.parent] + 1);
      if (pose.opacity < 0.999f)
        line += " opacity=" + std::to_string(std::clamp(static_cast<int>(pose.opacity * 255), 0, 255));
      op(line, "tx", p.pivot.x + pose.move.x, 0);
      op(line, "ty", p.pivot.y + pose.move.y, 0);
      op(line, "tz", p.pivot.z + pose.move.z, 0);
      op(line, "ry", pose.turn.y, 0);
      op(line, "rx", pose.turn.x, 0);
      op(line, "rz", pose.turn.z, 0);
      op(line, "sx", pose.size.x, 1);
      op(line, "sy", pose.size.y, 1);
      op(line, "sz", pose.size.z, 1);
      body += line + "\n";
      V3 lo, hi;
      bounds(p.object, lo, hi);
      // The bits of c choose the corner: 5 is high x, low y, high z.
      for (int c = 0; c < 8; ++c) {
        const V3 q = world[i].point({c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z});
        low = {std::min(low.x, q.x), std::min(low.y, q.y), std::min(low.z, q.z)};
        high = {std::max(high.x, q.x), std::max(high.y, q.y), std::max(high.z, q.z)};
      }
    }
    for (size_t m = 0; m < rig.markers.size(); ++m) {
      const RigMarker& mk = rig.markers[m];
      if (mk.parent >= 0 && index[mk.parent] < 0) continue;
      std::string line = "marker checkpoint " + std::to_string(mk.id);
      if (mk.parent >= 0) line += " parent=" + std::to_string(index[mk.parent] + 1);
      op(line, "tx", markers[m].x, 0);
      op(line, "ty", markers[m].y, 0);
      op(line, "tz", markers[m].z, 0);
      body += line + "\n";
    }
  }
  // Nothing was drawn, so the limits are still inverted.
  if (low.x > high.x) low = high = {0, 0, 0};

  // The header is put together last because its box depends on every picture.
  std::string text = "# " + comment + "\n";
  std::snprintf(buf, sizeof buf, "duration %.4f\n", rig.duration);
  text += buf;
  std::snprintf(buf, sizeof buf, "box %.4f %.4f %.4f %.4f %.4f %.4f\n", low.x, low.y, low.z, high.x, high.y, high.z);
  text += buf;
  for (u32 id : slots) {
    std::snprintf(buf, sizeof buf, "object 0x%08x\n", id);
    text += buf;
  }
  text += body;
  for (const Sequence& s : rig.sequences) {
    std::snprintf(buf, sizeof buf, "sequence 0x%08x %.4f %.4f%s\n", s.id, s.first, s.last, s.loops ? " loop" : "");
    text += buf;
  }
  return text;
}

}  // namespace modelgen
