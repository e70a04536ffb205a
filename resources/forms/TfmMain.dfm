object fmMain: TfmMain
  Left = 0
  Top = 0
  Width = 1000
  Height = 723
  Caption = 'Tavrinox Live Status'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  Position = poScreenCenter
  ShowHint = True
  OnClose = FormClose
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  OnMouseWheel = FormMouseWheel
  object pnTitle: TPanel
    Left = 0
    Top = 0
    Width = 992
    Height = 71
    Align = alTop
    BevelOuter = bvNone
    TabOrder = 0
    object pb: TPaintBox
      Left = 0
      Top = 0
      Width = 992
      Height = 71
      Align = alClient
      OnPaint = pbPaint
    end
    object Label1: TLabel
      Left = 20
      Top = 18
      Width = 320
      Height = 33
      Caption = 'Tavrinox Live Status'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = 9127187
      Font.Height = -27
      Font.Name = 'Arial Narrow'
      Font.Style = [fsBold]
      ParentFont = False
      Transparent = True
    end
    object Image1: TImage
      Left = 790
      Top = 7
      Width = 190
      Height = 56
      Cursor = crHandPoint
      Hint = 'About Tavrinox Live Status'
      Anchors = [akTop, akRight]
      Transparent = True
      OnClick = Image1Click
    end
  end
  object pnToolbarBottom: TPanel
    Left = 0
    Top = 606
    Width = 992
    Height = 90
    Align = alBottom
    BevelOuter = bvNone
    Color = 15790320
    TabOrder = 3
    object lbProgress: TLabel
      Left = 722
      Top = 4
      Width = 254
      Height = 14
      AutoSize = False
      Caption = 'Reading settings please wait...'
      Visible = False
    end
    object ProgressBar1: TProgressBar
      Left = 722
      Top = 21
      Width = 254
      Height = 14
      TabOrder = 0
      Visible = False
    end
    object sbGlobalArea: TScrollBox
      Left = 4
      Top = 4
      Width = 706
      Height = 82
      BorderStyle = bsNone
      Color = 15790320
      ParentColor = False
      TabOrder = 1
    end
    object btClearCounters: TsuiButton
      Left = 722
      Top = 46
      Width = 130
      Height = 30
      Anchors = [akRight, akBottom]
      Caption = '&Clear Counters'
      UIStyle = WinXP
      TabOrder = 2
      OnClick = btClearCountersClick
    end
    object btExit: TsuiButton
      Left = 864
      Top = 46
      Width = 112
      Height = 30
      Anchors = [akRight, akBottom]
      Caption = 'E&xit'
      UIStyle = WinXP
      TabOrder = 3
      OnClick = btExitClick
    end
  end
  object pnGroups: TPanel
    Left = 0
    Top = 71
    Width = 225
    Height = 535
    Align = alLeft
    BevelOuter = bvNone
    Color = clWhite
    TabOrder = 1
    object Panel2: TPanel
      Left = 0
      Top = 0
      Width = 225
      Height = 86
      Align = alTop
      BevelOuter = bvNone
      Color = clWhite
      TabOrder = 0
      object btConnect: TsuiImageButton
        Left = 12
        Top = 38
        Width = 200
        Height = 38
        Cursor = crHandPoint
        Hint = 'Connect'
        DrawFocused = True
        TabOrder = 0
        OnClick = btConnectClick
      end
      object btFile: TsuiImageButton
        Left = 12
        Top = 4
        Width = 200
        Height = 26
        Cursor = crHandPoint
        Hint = 'Settings file'
        DrawFocused = True
        TabOrder = 1
        OnClick = btFileClick
        OnMouseDown = btRefreshMouseDown
      end
    end
    object Panel1: TPanel
      Left = 0
      Top = 86
      Width = 225
      Height = 449
      Align = alClient
      BevelOuter = bvNone
      Color = clWhite
      TabOrder = 1
      object lbConnectStatus: TLabel
        Left = 0
        Top = 415
        Width = 225
        Height = 34
        Align = alBottom
        Alignment = taCenter
        AutoSize = False
        WordWrap = True
        Caption = 'Disconnected.'
        Font.Charset = DEFAULT_CHARSET
        Font.Color = 6316128
        Font.Height = -12
        Font.Name = 'Tahoma'
        Font.Style = [fsBold]
        ParentFont = False
        Layout = tlCenter
      end
      object sbSettingsGroups: TScrollBox
        Left = 0
        Top = 0
        Width = 225
        Height = 415
        Align = alClient
        BorderStyle = bsNone
        Color = clWhite
        ParentColor = False
        TabOrder = 0
      end
    end
  end
  object pnMainPage: TPanel
    Left = 225
    Top = 71
    Width = 767
    Height = 535
    Align = alClient
    BevelOuter = bvNone
    TabOrder = 2
    object sbMainArea: TScrollBox
      Left = 0
      Top = 0
      Width = 767
      Height = 535
      Align = alClient
      BorderStyle = bsNone
      TabOrder = 0
      OnMouseWheel = FormMouseWheel
    end
  end
  object ilToolbars: TImageList
  end
  object dxBarManager1: TdxBarManager
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -11
    Font.Name = 'Tahoma'
    Font.Style = []
    Categories.Strings = (
      'Default')
    Images = ilToolbars
    MenusShowRecentItemsFirst = False
    Style = bmsFlat
    UseSystemFont = True
    DockControlHeights = (
      0
      0
      0
      0)
    object tbLoadSettings: TdxBarButton
      Caption = '&Load Settings'
      Category = 0
      Enabled = False
      Hint = 'Load Settings'
      Visible = ivAlways
      OnClick = tbLoadSettingsClick
    end
    object tbSaveSettings: TdxBarButton
      Caption = '&Save Settings'
      Category = 0
      Enabled = False
      Hint = 'Save Settings'
      Visible = ivAlways
      OnClick = tbSaveSettingsClick
    end
    object tbRestoreDefault: TdxBarButton
      Caption = '&Restore Factory Defaults'
      Category = 0
      Enabled = False
      Hint = 'Restore Factory Defaults'
      Visible = ivAlways
      OnClick = tbRestoreDefaultClick
    end
  end
  object PopupMenu: TdxBarPopupMenu
    BarManager = dxBarManager1
    ItemLinks = <
      item
        Item = tbLoadSettings
        Visible = True
      end
      item
        Item = tbSaveSettings
        Visible = True
      end
      item
        BeginGroup = True
        Item = tbRestoreDefault
        Visible = True
      end>
    UseOwnFont = False
  end
  object FailTimer: TTimer
    Enabled = False
    Interval = 100
    OnTimer = FailTimerTimer
  end
  object ReadCompleteTimer: TTimer
    Enabled = False
    Interval = 100
    OnTimer = ReadCompleteTimerTimer
  end
  object ReadAgainTimer: TTimer
    OnTimer = ReadAgainTimerTimer
  end
end
