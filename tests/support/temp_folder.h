/*
 * Creates a uniquely named temporary folder and removes it with its contents on destruction;
 * copying is deleted, so only one owner ever removes it.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace mqt::testing {

// A temporary folder for one test, removed with everything in it afterwards.
class TempFolder {
 public:
  explicit TempFolder(const std::string& prefix = "mqt-test") {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp fills in the trailing XXXXXX in place, so pattern becomes the created path.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    // Removal errors are swallowed so the destructor never throws.
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace mqt::testing
