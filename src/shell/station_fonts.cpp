/*
 * Maps the font names the forms were designed with to installed substitutes and makes the 8-point
 * design font the default for the whole application.
 */
#include "shell/station_fonts.h"

#include <QApplication>
#include <QFont>

namespace mqt {

void UseStationFonts() {
  QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
  QFont::insertSubstitution("Courier New", "Liberation Mono");
  QFont form_font("MS Sans Serif");
  form_font.setPointSize(8);
  QApplication::setFont(form_font);
}

}  // namespace mqt
