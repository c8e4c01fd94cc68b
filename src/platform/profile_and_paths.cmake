# Private-profile (INI) reading, ExpandPath, Windows paths and the check that
# a file read is a regular file: plain C++ and POSIX for mqt_core.
target_sources(mqt_core PRIVATE
  private_profile.cpp
  regular_file.cpp
  printable_text.cpp
  utf8.cpp
  expand_path.cpp
  host_path.cpp
  command_line.cpp
)
