# UI kit: language tool, ini lines, input rules, text formats, process tools, links and
# downloader, animations, crop geometry, watermark text.
list(APPEND OV_COMMON_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/OvWordingParser.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/OvWordingParser.h
  ${CMAKE_CURRENT_SOURCE_DIR}/OvLanguageTool.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/OvLanguageTool.h
  ${CMAKE_CURRENT_SOURCE_DIR}/OvFunctionIni.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/OvFunctionIni.h
  ${CMAKE_CURRENT_SOURCE_DIR}/OvLimitChar.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/OvLimitChar.h
  ${CMAKE_CURRENT_SOURCE_DIR}/OvDataTransformTool.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/OvDataTransformTool.h
  ${CMAKE_CURRENT_SOURCE_DIR}/OvPhoneNumberMatch.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/OvPhoneNumberMatch.h
  ${CMAKE_CURRENT_SOURCE_DIR}/OvProcessStatus.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/OvProcessStatus.h
  ${CMAKE_CURRENT_SOURCE_DIR}/OvLaunchAppTool.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/OvLaunchAppTool.h
  ${CMAKE_CURRENT_SOURCE_DIR}/OvCheckPdfReader.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/OvCheckPdfReader.h
  ${CMAKE_CURRENT_SOURCE_DIR}/OvNotificationService.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/OvNotificationService.h
  ${CMAKE_CURRENT_SOURCE_DIR}/OvRegExpTools.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/OvRegExpTools.h
  ${CMAKE_CURRENT_SOURCE_DIR}/OvDownloadFileName.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/OvDownloadFileName.h
  ${CMAKE_CURRENT_SOURCE_DIR}/OvHttpDownLoad.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/OvHttpDownLoad.h
  ${CMAKE_CURRENT_SOURCE_DIR}/OvReCutImage.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/OvReCutImage.h
  ${CMAKE_CURRENT_SOURCE_DIR}/OvCropPlacement.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/OvCropPlacement.h
)
list(APPEND OV_COMMON_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/OvAnimationType.h
  ${CMAKE_CURRENT_SOURCE_DIR}/OvAnimationFinishedEvent.h
  ${CMAKE_CURRENT_SOURCE_DIR}/OvPropertyAnimation.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/OvPropertyAnimation.h
  ${CMAKE_CURRENT_SOURCE_DIR}/OvImageWidget.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/OvImageWidget.h
  ${CMAKE_CURRENT_SOURCE_DIR}/OvAnimationTool.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/OvAnimationTool.h
  ${CMAKE_CURRENT_SOURCE_DIR}/OvFormWatercolour.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/OvFormWatercolour.h
  ${CMAKE_CURRENT_SOURCE_DIR}/OvTextLayoutSize.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/OvTextLayoutSize.h
)
