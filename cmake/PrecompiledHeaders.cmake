# Qt's headers make most of a unit's compile time. Each library compiles the
# headers its units share once, and the test programs share one compiled set
# with their support library.
option(VS_PRECOMPILE_HEADERS "Compile the shared headers once per library" ON)

set(VS_PCH_STD
  <algorithm> <array> <chrono> <cmath> <cstdint> <cstring> <functional> <map>
  <memory> <optional> <set> <string> <utility> <vector>)
set(VS_PCH_CORE
  <QByteArray> <QCoreApplication> <QDate> <QDateTime> <QDir> <QEvent> <QEventLoop>
  <QFile> <QFileInfo> <QJsonArray> <QJsonDocument> <QJsonObject> <QObject>
  <QPointer> <QString> <QStringList> <QTimer>)
set(VS_PCH_WIDGETS
  <QApplication> <QCheckBox> <QComboBox> <QDialog> <QFrame> <QGridLayout>
  <QGroupBox> <QHBoxLayout> <QHeaderView> <QKeyEvent> <QLabel> <QLineEdit>
  <QPainter> <QPrinter> <QPushButton> <QRadioButton> <QScrollBar> <QStyle>
  <QTableWidget> <QToolButton> <QVBoxLayout> <QWidget>)

# vs_precompile_headers(TARGET CORE|WIDGETS|TESTS)
function(vs_precompile_headers target set)
  if(NOT VS_PRECOMPILE_HEADERS)
    return()
  endif()
  set(headers ${VS_PCH_STD} ${VS_PCH_CORE})
  if(set STREQUAL "WIDGETS" OR set STREQUAL "TESTS")
    list(APPEND headers ${VS_PCH_WIDGETS})
  endif()
  if(set STREQUAL "TESTS")
    list(APPEND headers <gtest/gtest.h> <QTest>)
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# The units of `target` use the headers compiled for `from`. Only where the
# compiler takes a set compiled under other definitions of our own macros
# (GCC does); elsewhere the target compiles its units as they are.
function(vs_reuse_precompiled_headers target from)
  if(VS_PRECOMPILE_HEADERS AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_precompile_headers(${target} REUSE_FROM ${from})
  endif()
endfunction()
