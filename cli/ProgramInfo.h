// The name, version and build tag that every Ardevon program reports, in its help block,
// its banner and its answer to --version.
#pragma once

constexpr const char* programName = "Ardevon";
constexpr const char* programVersion = "1.0";
constexpr const char* programBuild = "b030520";
