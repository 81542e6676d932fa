# cmake --install: the programs into bin/, the shipped cities and images into
# share/ardevon/, where the programs look for maps/ and gfx/ when the working directory
# has none.
set(ARDEVON_INSTALLED_PROGRAMS ardevon ardevon-sim ardevon-sweep ardevon-check ardevon-citygen
    ardevon-skygen ardevon-render)
foreach(program ${ARDEVON_INSTALLED_PROGRAMS})
    if(TARGET ${program})
        install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    endif()
endforeach()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/maps ${PROJECT_SOURCE_DIR}/gfx
        DESTINATION ${CMAKE_INSTALL_DATADIR}/ardevon)
