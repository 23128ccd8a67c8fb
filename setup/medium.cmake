# The installation medium: `cmake --build . --target medium` makes
# <build>/medium/ with setup, its setup.inf, the game's icons
# (knallfix-48.png, knallfix-256.png), the licence notice licences.txt and
# knallfix.kfz, a zip archive
# (made by the zip program) of the game: kfgame, knallfix.bit, intro.avi, the
# music tracks and the level files that data/levels holds when the target runs.
find_program(KF_ZIP zip)
add_custom_target(medium
  COMMAND ${CMAKE_COMMAND} -DKF_BUILD=${CMAKE_BINARY_DIR} -DKF_SOURCE=${CMAKE_SOURCE_DIR} -DKF_ZIP=${KF_ZIP}
          -P ${CMAKE_SOURCE_DIR}/setup/make_medium.cmake
  COMMENT "Making the installation medium"
  VERBATIM)
add_dependencies(medium setup kfgame)
if(TARGET kf_data)
  add_dependencies(medium kf_data)
endif()
if(TARGET kf_music)
  add_dependencies(medium kf_music)
endif()
