# Read by ctest after the discovered tests: the whole-game tests that play
# through many levels on the test clock need more than the suite's limit
# under the sanitizer build on a loaded machine.
set_tests_properties(SinglePlayerWalk.FiveLevelsOfTheFirstWorldIntoTheSecond
                     SinglePlayerWalk.KilledRightAfterASaveResumesWhereItSaved PROPERTIES TIMEOUT 300)
