# The picture table: a fixed list of frames rendered by the snapshot tool,
# byte for byte against the checksums recorded for this word size (x87 and
# SSE arithmetic round the geometry differently, so 32- and 64-bit differ).
# tools/ is configured after this folder; the generator expression finds it.
add_test(NAME win.picture_checksums
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/picture-checksums.sh ${ORLIVANE_WORD_BITS}
                 $<TARGET_FILE:orlivane-snapshot> ${CMAKE_CURRENT_SOURCE_DIR}/pictures/frames.txt
                 ${CMAKE_CURRENT_SOURCE_DIR}/pictures/sums-win${ORLIVANE_WORD_BITS}.txt)
set_tests_properties(win.picture_checksums PROPERTIES TIMEOUT 300)
