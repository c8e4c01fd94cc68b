#include "shell/station_fonts.h"

#include <QApplication>
#include <QFont>

namespace mqt {

void UseStationFonts() {
  QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
  QFont::insertSubstitution("Courier New", "Liberation Mono");
}

}  // namespace mqt
