// The frame render: every active camera gets its viewport in a grid over the
// screen and one scene pass, which draws the "base" objects lit by the
// "light" objects and then the "particle" lists; after the camera passes one
// pass without a camera draws the "base_nocam" overlays.
//
// The engine knows the game's objects only by these class names and the
// fields of the standard classes. Everything is drawn through the render
// table, the sprite drawing and the object drawing.
#pragma once

#include <vector>

#include "base/types.h"
#include "graphics/matrix.h"
#include "graphics/view_record.h"

struct ZS_object;
struct light_data;

// Once per frame, called by the shell.
void ZXrenderFrame();
// One scene pass: with a camera, or the overlay pass with null.
void ZXrenderScene(const ZS_object* camera);
// Draws one object with the current transform.
void ZXdrawMesh(const f32* position, u32 model, f32 frame, u32 drawFlags, f32 alpha);
// The sprite drawing calls it for a sprite part with an attachment: the
// current object's child of that part id goes to the particle drawing.
void ZXdrawMeshVertexCb(u32 partId, ZXxformContext* partMatrix, u8 alphaByte);

// The view record of the camera being drawn; its viewport is set per camera.
extern ZXviewRecord ZXsceneView;

constexpr i32 ZXsceneLightMax = 99;
constexpr i32 ZXmeshLightMax = 8;
// The lights collected in the current camera pass: their lit data.
struct ZXsceneLights {
  light_data* lights[ZXsceneLightMax];
  i32 count = 0;
};
extern ZXsceneLights ZXsceneLightList;
// The lights an object at the position gets: the first (at most eight) in
// collection order whose squared reach covers it, with no sorting by distance.
i32 ZXsceneLightsReaching(const f32* position, light_data** out);

// While a frame is drawn, objects of run level 8 are stepped and may delete
// any object: from ZXsceneWatchBegin to ZXsceneWatchEnd a deleted object
// leaves the frame's lists (its place in `cameras` becomes null, its light
// leaves the collected lights, its particle list is not drawn).
void ZXsceneWatchBegin(std::vector<const ZS_object*>* cameras);
void ZXsceneWatchEnd();

// The near and far planes of the overlay pass.
constexpr f32 ZXoverlayNear = 20.0f;
constexpr f32 ZXoverlayFar = 2000.0f;
// Scene depths lie in 0.1 to 1, overlays in 0 to 0.1, in front of the scene.
constexpr f32 ZXsceneDepthShare = 0.9f;
constexpr f32 ZXoverlayDepthShare = 0.1f;
