// DOS paths on drive C: as host paths. Drive C: is a host directory; each
// component of the DOS path is matched against the directory entries without
// regard to case, as DOS does. Nothing is ever created.
#pragma once

#include <filesystem>
#include <string_view>

namespace trilloben {

struct DrivePath {
  enum class Found { Yes, NoDirectory, NoFile } found = Found::NoDirectory;
  std::filesystem::path host;  // set when found is Yes
};

// `dosPath` such as "C:\quorvelt\POTARRAY.DAT". A missing directory on the
// way (drive C: itself included) gives NoDirectory; a missing last component
// in an existing directory gives NoFile.
DrivePath FindOnDriveC(const std::filesystem::path& driveC, std::string_view dosPath);

}  // namespace trilloben
