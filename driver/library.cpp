#include "driver/library.h"

namespace annotate {

GrammarLibrary fill_grammar_library(platform::Console& console) {
  console.label("---ok--进入语法标注库---");
  GrammarLibrary library;
  library["100000000010831000001060000000 rvumqn#"] =
      "_ss00100400rr$_ss00200400v$_ss00600400ule$_ss00400400mq$_ss00300400n$_ss00000000wj$";
  library["100000000010831000001060000000 r*rvu*l*emqn#"] =
      "_ss00100400rr$_ss00200400v$_ss00600400ule$_ss00400400mq$_ss00300400n$_ss00000000wj$";
  return library;
}

const std::string* look_up(const GrammarLibrary& library, std::string_view key) {
  const auto found = library.find(key);
  return found == library.end() ? nullptr : &found->second;
}

}  // namespace annotate
