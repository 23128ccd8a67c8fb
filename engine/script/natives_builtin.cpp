// The built-in native table: 206 records, in their order.

#include "engine/script/natives.h"

#include "engine/sound/sound_natives.h"
#include "engine/text/language.h"

#include <cstring>

namespace {

// (name, argument count, result count)
#define KF_BUILTIN_NATIVES(X) \
  X(random, 1, 1) \
  X(tracestr, 1, 0) \
  X(tracefixed, 1, 0) \
  X(tracefloat, 1, 0) \
  X(sigclear, 0, 0) \
  X(sigdef, 2, 0) \
  X(signameset, 2, 0) \
  X(signameget, 2, 0) \
  X(sigassign1, 3, 0) \
  X(sigassign1f, 3, 0) \
  X(sigassign2, 4, 0) \
  X(sigassign2f, 4, 0) \
  X(sigactive, 1, 1) \
  X(sigquery, 1, 1) \
  X(keydown, 1, 1) \
  X(keypushed, 1, 1) \
  X(keypushedlast, 0, 1) \
  X(objectenum, 2, 1) \
  X(objectis, 2, 1) \
  X(objectkill, 1, 0) \
  X(objectflagget, 2, 1) \
  X(objectflagset, 3, 0) \
  X(objectpriority, 2, 0) \
  X(objectstateget, 1, 1) \
  X(objectstateset, 2, 0) \
  X(vecrotx, 2, 0) \
  X(vecroty, 2, 0) \
  X(vecrotz, 2, 0) \
  X(veclen, 1, 1) \
  X(vecangle, 2, 1) \
  X(vecangle2, 2, 1) \
  X(strchrget, 2, 1) \
  X(strchrset, 3, 0) \
  X(straddchar, 2, 0) \
  X(strupper, 1, 0) \
  X(strlower, 1, 0) \
  X(fontcreate, 2, 1) \
  X(fontcreatepal, 3, 1) \
  X(fontdestroy, 1, 0) \
  X(fontstrwidth, 2, 1) \
  X(fontstrheight, 2, 1) \
  X(fontparaheight, 3, 1) \
  X(fontputs, 4, 0) \
  X(fontputsclip, 8, 0) \
  X(fontputsscr, 4, 0) \
  X(fontcolor, 4, 0) \
  X(fontcolor6, 7, 0) \
  X(fontfixed, 2, 0) \
  X(fonttabs, 3, 0) \
  X(fontputspara, 6, 0) \
  X(fontputsparaclip, 8, 0) \
  X(fontputsparascr, 6, 0) \
  X(fontputs4x8, 3, 0) \
  X(fontsetscale, 3, 0) \
  X(renderheight, 0, 1) \
  X(renderwidth, 0, 1) \
  X(rendersettexture, 2, 0) \
  X(renderpoint3, 3, 0) \
  X(renderpoint4, 4, 0) \
  X(renderviewmode, 1, 0) \
  X(cdinit, 0, 1) \
  X(cdchanged, 0, 1) \
  X(cdtracks, 0, 1) \
  X(cdlength, 0, 1) \
  X(cdtracklength, 1, 1) \
  X(cdaudiotrack, 1, 1) \
  X(cdplay, 2, 0) \
  X(cdstop, 0, 0) \
  X(cdopen, 0, 0) \
  X(cdclose, 0, 0) \
  X(cdpause, 0, 0) \
  X(cdresume, 0, 0) \
  X(blitsolid, 3, 0) \
  X(blitsolidscr, 3, 0) \
  X(blitsolidclip, 7, 0) \
  X(blittransp, 3, 0) \
  X(blittranspscr, 3, 0) \
  X(blittranspclip, 7, 0) \
  X(blitsize, 3, 0) \
  X(blit2scr, 3, 0) \
  X(soundavailable, 0, 1) \
  X(soundshift, 1, 0) \
  X(soundlistener, 3, 0) \
  X(sounddistancescale, 1, 0) \
  X(soundoptionget, 1, 1) \
  X(soundoptionset, 2, 0) \
  X(soundglobalvolume, 1, 0) \
  X(soundplay, 1, 0) \
  X(soundplaynoglobal, 1, 0) \
  X(soundplayvol, 2, 0) \
  X(soundplayvolnoglobal, 2, 0) \
  X(soundplayfreq, 3, 0) \
  X(soundplayx, 5, 0) \
  X(soundplay3d, 3, 0) \
  X(soundplay3dx, 5, 0) \
  X(soundisplaying, 1, 1) \
  X(soundhasplayed, 1, 1) \
  X(soundstop, 1, 0) \
  X(soundmaxrepeat, 2, 0) \
  X(soundalloc, 1, 1) \
  X(soundalloc3d, 1, 1) \
  X(soundsample, 2, 0) \
  X(soundsamplequeue, 2, 0) \
  X(soundvol, 2, 0) \
  X(soundspeed, 2, 0) \
  X(soundposition, 2, 0) \
  X(soundfree, 1, 0) \
  X(soundrelease, 1, 0) \
  X(soundclear, 0, 0) \
  X(soundstreamstart, 3, 0) \
  X(soundstreamvol, 1, 0) \
  X(soundstreamstate, 0, 1) \
  X(soundstreamstop, 0, 0) \
  X(soundambientclear, 0, 0) \
  X(soundambientadd, 3, 1) \
  X(soundambientpos, 2, 0) \
  X(soundambientvolume, 2, 0) \
  X(soundambientbit, 2, 0) \
  X(soundambientbitqueue, 2, 0) \
  X(soundambientspeed, 2, 0) \
  X(soundambientremove, 1, 0) \
  X(soundambientupdate, 0, 0) \
  X(consoleputs, 1, 0) \
  X(consolegoto, 2, 0) \
  X(consolecls, 0, 0) \
  X(consoleinput, 1, 1) \
  X(textfileopen, 2, 1) \
  X(textfileclose, 1, 0) \
  X(textfileread, 2, 1) \
  X(textfilewrite, 2, 1) \
  X(configsavebegin, 1, 0) \
  X(configsavefixed, 2, 0) \
  X(configsaveflag, 2, 0) \
  X(configsavefloat, 2, 0) \
  X(configsavestring, 2, 0) \
  X(configsaveend, 0, 0) \
  X(configdelete, 1, 0) \
  X(configloadbegin, 1, 1) \
  X(configloadfixed, 2, 0) \
  X(configloadflag, 2, 0) \
  X(configloadfloat, 2, 0) \
  X(configloadstring, 2, 0) \
  X(configenum, 2, 1) \
  X(debugbrowsesync, 0, 0) \
  X(debugbrowsecount, 0, 1) \
  X(debugbrowseexpand, 1, 0) \
  X(debugbrowsecollapse, 1, 0) \
  X(debugbrowseline, 2, 0) \
  X(debugbrowsetype, 1, 1) \
  X(debugbrowsegetvalue, 2, 0) \
  X(debugbrowsesetvalue, 2, 0) \
  X(profilefind, 1, 1) \
  X(profiledescription, 2, 0) \
  X(profilevalue, 2, 1) \
  X(mixergetdefault, 1, 1) \
  X(mixerget, 1, 1) \
  X(mixerset, 2, 0) \
  X(bitpreload, 1, 0) \
  X(bitloadwarning, 1, 0) \
  X(bitexist, 1, 1) \
  X(bitgraphicgethandle, 1, 1) \
  X(bitgraphic2size, 3, 0) \
  X(getcurrentdate, 1, 0) \
  X(calccrc32, 1, 1) \
  X(getlanguage, 0, 1) \
  X(setlanguage, 1, 0) \
  X(fpow, 2, 1) \
  X(sin, 1, 1) \
  X(cos, 1, 1) \
  X(asin, 1, 1) \
  X(acos, 1, 1) \
  X(fsqrt, 1, 1) \
  X(configget, 2, 0) \
  X(config2hasgroup, 1, 1) \
  X(config2hasvalue, 2, 1) \
  X(config2getfixed, 2, 1) \
  X(config2getfloat, 2, 1) \
  X(config2getstring, 3, 0) \
  X(config2getref, 2, 1) \
  X(textget, 2, 0) \
  X(sigget, 1, 1) \
  X(siggetobj, 1, 1) \
  X(inputdevenum, 2, 1) \
  X(inputobjenum, 3, 1) \
  X(inputsigenum, 2, 1) \
  X(inputdevgetcfg, 2, 0) \
  X(inputdevsetcfg, 2, 0) \
  X(inputcfgsave, 1, 0) \
  X(inputcfgload, 1, 0) \
  X(inputcfgsavebin, 0, 0) \
  X(inputcfgloadbit, 1, 0) \
  X(renderhasgamma, 0, 1) \
  X(rendergetgamma, 0, 1) \
  X(rendersetgamma, 1, 0) \
  X(rendersetfilter, 1, 0) \
  X(objectincnoexit, 1, 0) \
  X(objectdecnoexit, 1, 0) \
  X(preloadclear, 0, 0) \
  X(preloadadd, 1, 0) \
  X(preloadcount, 0, 1) \
  X(preloadnowsimple, 1, 0) \
  X(preload, 1, 0) \
  X(getcommittedmemory, 0, 1) \
  X(optionsget, 2, 0) \
  X(optionsset, 2, 0) \
  X(stringget, 2, 0)

// Names in writable storage: the merge completes them in place.
#define KF_NATIVE_NAME(name, args, results) "f@-" #name,
// Each row is a mutable array of 32 bytes, because the merge overwrites the character at index 1;
// pointers to string literals could not be written through. A row has to hold the prefix, the name
// and the terminating zero: "soundplayvolnoglobal" takes 3 + 20 + 1 = 24 bytes. A literal that
// does not fit its row is rejected at compile time.
char g_names[][32] = {KF_BUILTIN_NATIVES(KF_NATIVE_NAME)};
#undef KF_NATIVE_NAME

// Kept apart from the names so that the counts can be constant while the names stay writable.
struct Counts {
  u32 arguments;
  u32 results;
};
#define KF_NATIVE_COUNTS(name, args, results) {args, results},
// Expanding the same list a second time keeps row i of the counts matched to row i of the names. A
// native is therefore added, removed or moved in the list alone, for example X(random, 1, 1)
// yields "f@-random" above and {1, 1} here.
constexpr Counts kCounts[] = {KF_BUILTIN_NATIVES(KF_NATIVE_COUNTS)};
#undef KF_NATIVE_COUNTS
// The merge allocates room by the constant and the fill loop runs up to it, so a list of another
// length would leave records unset or go past the arrays. Checking the counts covers the names as
// well, since both come from one list.
static_assert(sizeof kCounts / sizeof kCounts[0] == ZXnativeBuiltinCount, "the built-in table holds 206 natives");

// The natives with a body: two here, and the five of sound
// ("sounddistancescale" and the music stream's).
i32 nativeProfileFind(i32 /*name*/) { return -1; }
// The language value is converted to i32 so that the script side receives a plain integer.
i32 nativeGetLanguage() { return static_cast<i32>(ZXlocaleGetLanguage()); }

ZXnativeFn functionOf(const char* name, u32 results) {
  if (std::strcmp(name, "profilefind") == 0) return ZXnativeFunction(nativeProfileFind);
  if (std::strcmp(name, "getlanguage") == 0) return ZXnativeFunction(nativeGetLanguage);
  // The sound module supplies its own name and function pairs, so a sound native gains a body
  // there without a change here; its names must be spelled as in the list, without the prefix.
  for (const ZXsoundNative& n : ZXsoundNatives)
    if (std::strcmp(name, n.name) == 0) return n.function;
  // A native that owes a result must return something, so it gets the function that answers 0; one
  // without a result gets the empty function. With no match above, "keydown" (1 result) would
  // answer 0 and "objectkill" (0 results) would do nothing.
  return results ? ZXnativeFunction(ZXnativeZero) : ZXnativeFunction(ZXnativeVoid);
}

}  // namespace

// Fills the caller's array, which must have room for ZXnativeBuiltinCount records, in list order.
// The records point into the static name array instead of owning copies, so the names outlive any
// table that is freed, and completing a name changes the one shared text.
void zx_detail::builtinNatives(ZXnativeRecord* out) {
  for (i32 i = 0; i < ZXnativeBuiltinCount; ++i) {
    char* name = g_names[i];
    // Adding 3 skips "f@-", so "f@-getlanguage" is looked up as "getlanguage"; the prefix keeps
    // its length when the '@' is replaced, so the offset holds for completed names too. The id
    // stays 0 here because it depends on the completed name, which exists only once the merge has
    // put in the argument letter.
    out[i] = {name, functionOf(name + 3, kCounts[i].results), kCounts[i].arguments, kCounts[i].results, 0};
  }
}
