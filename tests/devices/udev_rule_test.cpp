// The station's udev rule against the properties udev gives a mouse, a
// keyboard and combined nodes: only a plain mouse's event node is opened to
// the seat. A small matcher of the rule syntax the file uses (==, != with
// globs, +=) stands in for udev.

#include <fnmatch.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace mqt {
namespace {

using Properties = std::map<std::string, std::string>;

struct Clause {
  std::string key;  // SUBSYSTEM, KERNEL, ENV{NAME}, TAG
  std::string op;   // ==, !=, +=, =
  std::string value;
};

std::vector<std::vector<Clause>> ReadRules(const std::string& path) {
  std::vector<std::vector<Clause>> rules;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<Clause> rule;
    std::size_t at = 0;
    while (at < line.size()) {
      const std::size_t op = line.find_first_of("=!+", at);
      const std::size_t quote = line.find('"', op);
      const std::size_t close = line.find('"', quote + 1);
      EXPECT_NE(close, std::string::npos) << line;
      if (close == std::string::npos) break;
      std::string key = line.substr(at, op - at);
      rule.push_back({key, line.substr(op, quote - op), line.substr(quote + 1, close - quote - 1)});
      at = line.find_first_not_of(", ", close + 1);
      if (at == std::string::npos) break;
    }
    rules.push_back(rule);
  }
  return rules;
}

// The tags the rules add to a node with these properties.
std::vector<std::string> TagsFor(const std::vector<std::vector<Clause>>& rules,
                                 const Properties& node) {
  std::vector<std::string> tags;
  for (const auto& rule : rules) {
    bool matches = true;
    for (const Clause& c : rule) {
      if (c.op != "==" && c.op != "!=") continue;
      const auto it = node.find(c.key);
      const std::string value = it == node.end() ? "" : it->second;
      const bool equal = fnmatch(c.value.c_str(), value.c_str(), 0) == 0;
      matches = matches && (c.op == "==" ? equal : !equal);
    }
    if (!matches) continue;
    for (const Clause& c : rule) {
      if (c.key == "TAG" && c.op == "+=") tags.push_back(c.value);
    }
  }
  return tags;
}

TEST(UdevRule, OpensOnlyPlainMiceToTheSeat) {
  const auto rules = ReadRules(std::string(MQT_ASSETS_DIR) + "/udev/70-mouse-quality-test.rules");
  ASSERT_EQ(rules.size(), 1u);

  const Properties input{{"SUBSYSTEM", "input"}, {"KERNEL", "event7"}, {"ENV{ID_INPUT}", "1"}};
  auto with = [&](Properties extra) {
    Properties node = input;
    for (auto& [k, v] : extra) node[k] = v;
    return node;
  };
  struct Case {
    const char* what;
    Properties node;
    bool opened;
  };
  const Case cases[] = {
      {"mouse", with({{"ENV{ID_INPUT_MOUSE}", "1"}}), true},
      {"keyboard", with({{"ENV{ID_INPUT_KEYBOARD}", "1"}, {"ENV{ID_INPUT_KEY}", "1"}}), false},
      {"receiver node that is mouse and keyboard",
       with({{"ENV{ID_INPUT_MOUSE}", "1"},
             {"ENV{ID_INPUT_KEYBOARD}", "1"},
             {"ENV{ID_INPUT_KEY}", "1"}}),
       false},
      {"mouse that also has keys", with({{"ENV{ID_INPUT_MOUSE}", "1"}, {"ENV{ID_INPUT_KEY}", "1"}}),
       false},
      {"mouse's legacy node", with({{"KERNEL", "mouse0"}, {"ENV{ID_INPUT_MOUSE}", "1"}}), false},
      {"mouse outside the input subsystem",
       with({{"SUBSYSTEM", "hidraw"}, {"ENV{ID_INPUT_MOUSE}", "1"}}), false},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> tags = TagsFor(rules, c.node);
    EXPECT_EQ(tags, c.opened ? std::vector<std::string>{"uaccess"} : std::vector<std::string>{})
        << c.what;
  }
}

}  // namespace
}  // namespace mqt
