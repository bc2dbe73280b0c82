// What the calculator tells the desktop about itself.
#pragma once

namespace zarn {

// The application's title: what the desktop shows for the running program and
// the caption of every error box. The window's own caption is "Calculadora".
inline constexpr char ApplicationTitle[] = "Zarn Calculator";
inline constexpr char ApplicationVersion[] = "1.0.0.0";
inline constexpr char ApplicationOrganization[] = "Belmirax Info Services";

// The name of the desktop entry, so that desktops match the window to it.
inline constexpr char DesktopFileName[] = "br.com.belmirax.ZarnCalculator";

}  // namespace zarn
