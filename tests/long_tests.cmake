# Read by ctest after the discovered tests: the whole-game tests that play
# through many levels on the test clock need more than the suite's limit
# under the sanitizer build on a loaded machine.
set_tests_properties(SinglePlayerWalk.FiveLevelsOfTheFirstWorldIntoTheSecond
                     SinglePlayerWalk.KilledRightAfterASaveResumesWhereItSaved PROPERTIES TIMEOUT 300)
# Network matches that wait on the real clock (a window unfocused past the
# peers' time-out, a walk to a quiet moment, three machines).
set_tests_properties(LanMatch.TheHostsWindowWithoutFocusKeepsTheGame LanMatch.TheClientsWindowWithoutFocusKeepsTheGame
                     LanMatch.FiguresWalkAndBombsExplodeAlikeOnBothMachines
                     LanMatch.ThreeMachinesAgreeWhenOneLeavesMidRound PROPERTIES TIMEOUT 300)
