#pragma once
// Every picture compiled into the programs, with the size the windows and the scene rely
// on. make-artwork checks its drawings against it; artwork-resource-check checks that the
// compiled-in resources are found from a program that links velmo_artwork.

#include <array>

namespace Art {

struct CatalogueEntry {
  const char *name;    // resource name without extension
  const char *suffix;  // ".bmp" for opaque 24-bit pictures, ".png" for glyphs with alpha
  int width;
  int height;
};

inline constexpr std::array<CatalogueEntry, 32> Catalogue{{
    {"Desk", ".bmp", 776, 488},
    {"Rope", ".bmp", 200, 42},
    {"Btn", ".bmp", 22, 22},
    {"ImgBG", ".bmp", 200, 250},
    {"DefBmp", ".bmp", 60, 100},
    {"AwrBG", ".bmp", 200, 141},
    {"LShdw", ".bmp", 4, 1},
    {"BShdw", ".bmp", 1, 4},
    {"ILogo", ".bmp", 280, 206},
    {"IWin", ".bmp", 330, 120},
    {"ILoss", ".bmp", 330, 120},
    {"ImgMenu", ".bmp", 774, 37},
    {"VelmoAbout", ".bmp", 120, 88},
    {"EditorAbout", ".bmp", 80, 80},
    {"SBtnHelp", ".png", 12, 18},
    {"SBtnAbout", ".png", 11, 18},
    {"BBtnNewKind", ".png", 16, 16},
    {"BBtnNewKindDisabled", ".png", 16, 16},
    {"BBtnImport", ".png", 16, 16},
    {"BBtnImportDisabled", ".png", 16, 16},
    {"BBtnExport", ".png", 16, 16},
    {"BBtnExportDisabled", ".png", 16, 16},
    {"BBtnDelKind", ".png", 16, 16},
    {"BBtnDelKindDisabled", ".png", 16, 16},
    {"BBtnCmt", ".png", 16, 16},
    {"BBtnCmtDisabled", ".png", 16, 16},
    {"BitBtnInc", ".png", 16, 16},
    {"BitBtnIncDisabled", ".png", 16, 16},
    {"BitBtnDec", ".png", 16, 16},
    {"BitBtnDecDisabled", ".png", 16, 16},
    {"AppVelmo", ".png", 64, 64},
    {"AppEditor", ".png", 64, 64},
}};

}  // namespace Art
