// The check that the whole-game walks run on every tenth frame
// (tests/support/pointer_fields.h): a reference or vector field that holds
// something is reported when its class does not list it, with the class's
// name and the field's word, and not when the class (or its parent) does.
// And the same rule over the sources of every class of the game and the
// front end, also of the screens no walk reaches.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/script/objrefs.h"
#include "engine/script/shared_ops.h"
#include "engine/script/vectors.h"
#include "tests/support/pointer_fields.h"

namespace {

struct listing : ZS_object {
  ZS_objref listed;
  ZS_objref pair[2];
  ZS_vector list;
};

// Adds a reference and two vectors of its own, and lists one vector.
struct forgetting : listing {
  i32 value;
  ZS_objref forgotten;
  ZS_vector kept;
  ZS_vector lost;
};

void listing_destroy(listing* self) {
  ZS_objref_unlink(&self->listed);
  for (ZS_objref& r : self->pair) ZS_objref_unlink(&r);
  ZS_vec_shrink(&self->list, ZS_objrefElem.words(), ZS_vec_count(self->list));
}
void forgetting_destroy(forgetting* self) {
  listing_destroy(self);
  ZS_objref_unlink(&self->forgotten);
  ZS_vec_shrink(&self->kept, ZS_objrefElem.words(), ZS_vec_count(self->kept));
  ZS_vec_shrink(&self->lost, ZS_objrefElem.words(), ZS_vec_count(self->lost));
}

const ZS_class& listingClass() {
  static const ZS_class cls("pointer_fields_listing", sizeof(listing), 1, nullptr,
                            {{ZS_slotMain, ZS_fn<ZXnop>()},
                             {ZS_slotInit, ZS_fn<ZS_init_empty>()},
                             {ZS_slotDestroy, ZS_fn<listing_destroy>()},
                             {ZS_slotLookupState, ZS_fn<ZS_state_lookup_default>()}},
                            {ZS_pointerField(&listing::listed), ZS_pointerField(&listing::pair),
                             ZS_pointerField(&listing::list)});
  return cls;
}
const ZS_class& forgettingClass() {
  static const ZS_class cls("pointer_fields_forgetting", sizeof(forgetting), 1, &listingClass(),
                            {{ZS_slotDestroy, ZS_fn<forgetting_destroy>()}}, {ZS_pointerField(&forgetting::kept)});
  return cls;
}

// Every field of the object given something to hold.
void fill(listing* o, ZS_object* target) {
  ZS_objref_assign(&o->listed, target);
  ZS_objref_assign(&o->pair[1], target);
  ZS_vec_grow(&o->list, ZS_objrefElem.words(), 1);
  ZS_objref_assign(&ZS_vec_at<ZS_objref>(o->list, 0), target);  // inside the vector's block: not an object's word
}

TEST(PointerFields, AFilledFieldOutsideItsClasssListIsReported) {
  auto* target = ZS_obj_create(listingClass());
  auto* good = static_cast<listing*>(ZS_obj_create(listingClass()));
  auto* bad = static_cast<forgetting*>(ZS_obj_create(forgettingClass()));
  fill(good, target);
  fill(bad, target);
  EXPECT_TRUE(kftest::unlistedPointerWords().empty()) << "empty fields are not looked at";

  auto wordOf = [&](const void* field) {
    return "pointer_fields_forgetting word " +
           std::to_string(static_cast<const ZSword*>(field) - reinterpret_cast<const ZSword*>(bad));
  };
  ZS_vec_grow(&bad->kept, ZS_objrefElem.words(), 2);
  ZS_objref_assign(&bad->forgotten, good);
  ZS_vec_grow(&bad->lost, ZS_objrefElem.words(), 1);
  EXPECT_EQ(kftest::unlistedPointerWords(), (std::vector<std::string>{wordOf(&bad->forgotten), wordOf(&bad->lost)}));

  ZS_obj_delete(good);  // the reference nulls itself
  ZS_vec_shrink(&bad->lost, ZS_objrefElem.words(), 1);
  EXPECT_TRUE(kftest::unlistedPointerWords().empty());
  ZS_obj_delete_all();
}

// The structs of the sources with their parent and their reference and
// vector fields, and each class's struct (sizeof) with the fields its
// ZS_class lists (ZS_pointerField(&struct::field)).
struct Sources {
  std::map<std::string, std::pair<std::string, std::vector<std::string>>> structs;
  std::map<std::string, std::set<std::string>> listed;  // class struct -> "struct::field"
};

Sources readSources() {
  Sources out;
  const std::regex structHead(R"(struct\s+(\w+)\s*:\s*(?:public\s+)?(\w+)\s*\{)");
  const std::regex field(R"(^\s*(?:ZS_objref|ZS_vector)\s+([^;(]+);)");
  const std::regex classHead(R"(ZS_class\s+\w+\s*\(\s*"\w+"\s*,\s*sizeof\((\w+)\))");
  const std::regex listedField(R"(ZS_pointerField\(&(\w+)::(\w+)\))");
  for (const char* folder : {"/game", "/frontend"})
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(KF_SOURCE_DIR) + folder)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      const std::string source = text.str();
      for (std::sregex_iterator m(source.begin(), source.end(), structHead), end; m != end; ++m) {
        auto& [parent, fields] = out.structs[(*m)[1]];
        parent = (*m)[2];
        const size_t body = static_cast<size_t>(m->position() + m->length());
        std::istringstream lines(source.substr(body, source.find("\n};", body) - body));
        for (std::string line; std::getline(lines, line);) {
          std::smatch f;
          if (!std::regex_search(line, f, field)) continue;
          std::istringstream names(f[1].str());
          for (std::string name; std::getline(names, name, ',');)
            fields.push_back(std::regex_replace(name, std::regex(R"(\s|\[.*)"), ""));
        }
      }
      for (std::sregex_iterator m(source.begin(), source.end(), classHead), end; m != end; ++m) {
        // The constructor's arguments run to its closing parenthesis.
        size_t at = static_cast<size_t>(m->position()) + source.substr(m->position()).find('(');
        int depth = 0;
        size_t close = at;
        for (; close < source.size(); ++close) {
          depth += source[close] == '(' ? 1 : source[close] == ')' ? -1 : 0;
          if (depth == 0) break;
        }
        const std::string args = source.substr(at, close - at);
        auto& names = out.listed[(*m)[1]];
        for (std::sregex_iterator l(args.begin(), args.end(), listedField); l != std::sregex_iterator(); ++l)
          names.insert((*l)[1].str() + "::" + (*l)[2].str());
      }
    }
  return out;
}

TEST(PointerFields, EveryClassOfTheGameAndTheFrontEndListsItsReferenceAndVectorFields) {
  const Sources sources = readSources();
  ASSERT_GT(sources.listed.size(), 100u) << "the classes of game/ and frontend/ were read";
  std::vector<std::string> missing;
  for (const auto& [cls, names] : sources.listed) {
    // The class's own struct, then the plain structs between it and the
    // struct of the next class up, whose fields it lists too.
    for (std::string s = cls; sources.structs.count(s) && (s == cls || !sources.listed.count(s));
         s = sources.structs.at(s).first)
      for (const std::string& f : sources.structs.at(s).second)
        if (!names.count(s + "::" + f)) missing.push_back(cls + ": " + s + "::" + f);
  }
  EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

}  // namespace
